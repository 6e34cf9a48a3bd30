#pragma once

// Tells screen readers which tabs of a tab bar are hidden. Qt reports a hidden tab as one the
// user can see and choose, so a reader would offer pages that cannot be reached (the client's
// own pages while a client is being entered). Installs an accessibility factory for every
// QTabBar of the program; call it before the first tab bar is shown. Calling it again does
// nothing.
void InstallAccessibleTabs();
