// Root reads and writes whatever the modes of a file and its directory say, so a test of what the
// modes refuse means nothing as root. Run as root, such a test hands itself to an unprivileged
// user: the same test, alone, in a child process.
#pragma once

// Whether this process runs as root (its effective user).
bool runsAsRoot();

// Runs the test that is running now once more in a child process as an unprivileged user (user
// and group 65534, no supplementary groups) and reports the child's outcome in this test: a
// failure here unless the child ran the test to its end and it passed. A skip in the child is a
// failure too: a case never passes without having run. The child is a copy of this test binary in
// a fresh directory that user can reach, which is also its working, home and temporary directory,
// so it needs nothing of the build tree or of root's home.
void runThisTestAsUnprivilegedUser();
