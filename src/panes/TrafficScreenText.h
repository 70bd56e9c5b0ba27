#pragma once

#include "link/TrafficRecord.h"

#include <QString>

// A traffic record's texts as the window shows them: the decoder writes them in
// the saved logs' language, and these give them in the language the window
// speaks. What is not the decoder's own (a terminal's text, a note the link
// wrote) stays as it is.
QString TrafficScreenName(const QString& name);
QString TrafficScreenFields(const QString& fields);
QString TrafficScreenProblem(const QString& problem);
// True when the window shows the records in other words than they are written in.
bool TrafficShownInOtherWords();
// The name, fields and problem together, for finding a record by what the window shows.
QString TrafficScreenTexts(const TrafficRecord& record);
