#pragma once

#include "pictures/FittedPicture.h"

#include <optional>

class CDevCommands;
class IResultReporter;

// Loads and fits a picture file; on failure reports "打开图象文件错误 %s" with the
// path and the reason (missing, too large, damaged, not a picture type we read) and returns nothing.
std::optional<CFittedPicture> OpenFittedPicture(const QString& path, const PictureFit& fit, IResultReporter& reporter);

// Sends a fitted picture in the terminal's pixel format to the terminal, storing it in
// slot when that is a valid slot, and reports how it ended with the path. Does nothing
// and reports nothing when the picture's last imaging operation failed or the port is closed.
bool SendFittedPicture(CFittedPicture& picture, const QString& path, int slot, CDevCommands& commands);
