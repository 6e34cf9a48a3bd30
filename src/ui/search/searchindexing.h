#pragma once

class QWidget;

// Makes the search index ready before a search: brings it up to date with the changes since
// the last search, or builds it when the file has none or one made for other columns, with a
// progress dialog when that takes a while (Cancel leaves the file as it was; the search then
// reads every row). False when the search has no index to use.
bool PrepareSearchIndex(QWidget* parent);
