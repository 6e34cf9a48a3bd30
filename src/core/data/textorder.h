#pragma once

#include <QCollator>

// The order in which lists show names to people: the user's language, case ignored, digits
// compared as numbers ("File 2" before "File 10"). Under the bare "C" locale, which sorts by
// code point and so puts "Émile" after "Zimmer", English order stands in.
namespace TextOrder {
QCollator collator();
} // namespace TextOrder
