#pragma once

#include <QString>

#include <functional>

class CDevLink;
class IResultReporter;

// Opens the link on the port at each rate the port supports, from the highest
// down and leaving out skipBaud (0: none), until a terminal answers; attempt hears
// each rate before it is tried. Ends early, false, once the link's stop is
// requested. About 1.2 s per rate nobody answers at.
bool OpenAtEveryRate(CDevLink& link, const QString& devicePath, const QString& displayText, int skipBaud,
                     IResultReporter& reporter, const std::function<void(int baud)>& attempt = {});
