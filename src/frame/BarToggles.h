#pragma once

#include <QString>

#include <array>

// The view commands that show and hide a bar or pane of the main window.
namespace bar_toggles {

constexpr int kStatusBarId = 32820;
constexpr int kStdBarId = 32821;
constexpr int kDevBarId = 32822;
constexpr int kPicBarId = 32823;
constexpr int kFilePaneId = 32825;
constexpr int kLogPaneId = 32826;

constexpr std::array<int, 6> kAll = {kStatusBarId, kStdBarId, kDevBarId, kPicBarId, kFilePaneId, kLogPaneId};

// The settings section that keeps whether the bar or pane of a command is shown.
QString SettingsSection(int commandId);

} // namespace bar_toggles
