// Filled by the card routines.
