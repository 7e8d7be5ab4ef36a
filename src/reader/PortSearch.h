// The search for the port the card reader-writer hangs on: list the ports of the port map, probe
// each with the card request and pick the one that answers. Returns what the settings page shows;
// the window fills its port box and label from it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct PortSearchResult {
    // False when the port list could not be read: the port box keeps its items and selection.
    bool listed = false;
    // The items of the port box ("COM" + number), in the map's order.
    QStringList items;
    // The item to select, or -1 for none.
    int selectedIndex = -1;
    // The new caption of the label dxqcom; nullopt when it keeps its text.
    std::optional<QString> caption;
};

// More reply bytes than this to a probe mean a reader is there.
inline constexpr int ProbeAnswerThreshold = 5;

// Probes every listed port in order; when several answer, the last one wins.
PortSearchResult Testallserial();
