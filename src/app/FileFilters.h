#pragma once

#include <QString>

// Turns a filter list written as "text|patterns|text|patterns||" (patterns
// separated by ';') into the form the file dialogs take: "text (p1 p2);;text (p3)".
// A text that ends with its own "(…)" is shown without it.
QString DialogFilter(const QString& pipeSeparated);
