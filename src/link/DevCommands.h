#pragma once

#include "link/DevLink.h"

class CSlotCatalogue;
class IResultReporter;

// A failure text ("…失败，请查看通信日志") with its cause in place of the pointer
// to the communication log, for where the log holds nothing about it.
// The words that end a failure text which sends the user to the communication log.
QString LogPointerText();
QString FailureWithCause(const QString& text, const QString& cause);

// The failure text for a slot outside lowest … highest: that range, or that the
// terminal has no slots at all (highest below lowest: it answered only the handshake).
QString InvalidSlotRangeText(int lowest, int highest);

// A slot operation's text with the slot named: "保存图象失败（3 区），请查看通信日志".
QString NamingSlot(const QString& text, int slot);
// A success text that says where the picture was stored: "…，已保存到 3 区".
QString SavedToSlotText(const QString& done, int slot);

// The reporting operations: each runs one link operation (or a short sequence)
// and tells the user how it ended through the result reporter, with the same
// texts wherever it is called from (menus, dialogs, the batch runner, the
// command-line tool). Each returns the result of its link operation.
class CDevCommands {
public:
    CDevCommands(CDevLink& link, IResultReporter& reporter) : m_link(link), m_reporter(reporter) {}

    CDevLink& Link() { return m_link; }
    IResultReporter& Reporter() { return m_reporter; }
    // What this program stored in the terminal's slots, kept up to date by the slot
    // operations and picture uploads; none (nullptr) keeps nothing.
    void SetSlotCatalogue(CSlotCatalogue* catalogue) { m_slots = catalogue; }
    CSlotCatalogue* SlotCatalogue() { return m_slots; }

    bool SetMode(int mode);
    bool SetBaud(int baud);
    bool SetClockDisplay(const ClockDisplayRecord& display);
    bool SetClockTime(const ClockTimeRecord& time);
    bool ClearScreen();
    bool SavePicture(int slot);
    bool ShowPicture(int slot);
    // Clears the screen, then stores the blank screen in the slot.
    bool ClearPicture(int slot);
    // Clears the screen, then stores it in every slot, with progress in the status bar.
    bool ClearAllPictures();
    bool ShowText(const TextRecord& text);
    bool SetColor(const ColorPair& colors);
    bool TouchCalibrate();
    bool TouchExperience();
    // Ends the touch demonstration: touch off, white on black, a cleared screen
    // and the text "触摸体验已停止"; each step reports.
    bool StopTouchExperience();
    // Mode 0 switches touch off; 1 … 4 switch it on with that reporting mode.
    bool SetTouchMode(int mode);
    // Uploads a picture's byte image (see CDevLink::SendPicture); reports with the picture's path.
    bool SendPicture(quint8* pixels, int count, int slot, const QString& path);
    // Uploads a font library; reports with the library's path.
    bool SendFont(const FontUpload& font, const QString& path);

    // Shows a failure: why the link ended when the terminal went away; that the operation
    // was stopped (with the restart advice when an upload stopped midway); the text given
    // with SilentTerminalText when not one byte of the reply came; otherwise the text given.
    void ReportFailure(const QString& text);

private:
    bool Report(bool ok, int successId, int failureId);
    // Reports a slot operation: the success text given, or the failure text naming the slot.
    bool ReportSlot(bool ok, int slot, const QString& success, int failureId);
    // Reports a failure that sent nothing, with its cause in place of the pointer to the log.
    bool Refuse(const QString& failureText, const QString& cause);
    // Why the terminal has no such slot; empty when it has.
    QString SlotProblem(int slot) const;

    CDevLink& m_link;
    IResultReporter& m_reporter;
    CSlotCatalogue* m_slots = nullptr;
};

// Why a terminal that answers nothing at all may still be there: it took another rate.
QString SilentTerminalText();
