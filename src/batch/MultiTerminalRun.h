#pragma once

#include "batch/TerminalRun.h"
#include "link/Protocol.h"
#include "link/StopToken.h"
#include "link/TrafficRecord.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QObject;

namespace BATCHCMD {

// What the window of a run on several terminals hears as the run goes. Every
// call comes on the thread of the context object given to CMultiTerminalRun.
class IMultiRunView {
public:
    virtual ~IMultiRunView() = default;

    // The terminal answered: its version, resolution and slots are known.
    virtual void TerminalConnected(int row, const QString& version, int width, int height, int slotCount) = 0;
    // The file loaded on the terminal with this many steps (the file's numbering).
    virtual void TerminalLoaded(int row, int stepCount) = 0;
    virtual void StepStarted(int row, int number, const QString& text) = 0;
    // An upload's payload: bytes written so far of total.
    virtual void UploadProgress(int row, int total, int sent) = 0;
    // The terminal's run ended; reason says why it did not pass (empty when it passed).
    virtual void TerminalEnded(int row, const TerminalRunOutcome& outcome, const QString& reason) = 0;
    virtual void TrafficRecorded(int row, const TrafficRecord& record) = 0;
    // Every terminal has ended.
    virtual void RunEnded() = 0;
    // A Message or Repeat question for every terminal; answer(true) for OK. The
    // question counts as Cancel when answer is never called before the stop.
    virtual void Ask(Question question, const QString& text, std::function<void(bool ok)> answer) = 0;
};

// One terminal to run on: the row the view shows it in and its port.
struct MultiRunTerminal {
    int row = 0;
    QString port;
};

// A batch file run on several terminals at once, each with a link and a thread of
// its own, while the thread of the view goes on with its events: the view hears
// about each terminal through its context object's event queue. The terminal is
// looked for at firstBaud, then at every rate of its port from the highest down.
class CMultiTerminalRun {
public:
    CMultiTerminalRun(IMultiRunView& view, QObject& context);
    // Stops a run still going and waits for its threads.
    ~CMultiTerminalRun();
    CMultiTerminalRun(const CMultiTerminalRun&) = delete;
    CMultiTerminalRun& operator=(const CMultiTerminalRun&) = delete;

    // Starts the run and returns at once; false when one is still going.
    bool Start(const QString& batchFile, const std::vector<MultiRunTerminal>& terminals, int firstBaud,
               const protocol::ProtocolConstants& constants);
    // Asks every terminal to stop; each ends within CStopToken::kCheckMs of a wait.
    void Stop() { m_stop.Request(); }
    bool IsRunning() const { return m_running; }
    // How often a picture file was decoded in the last run (all terminals together).
    int PictureDecodes() const { return m_pictureDecodes; }

private:
    void Run(QString batchFile, std::vector<MultiRunTerminal> terminals, int firstBaud,
             protocol::ProtocolConstants constants);
    bool AskView(Question question, const QString& text);
    // Calls the view on its thread.
    void Post(std::function<void(IMultiRunView&)> call);

    IMultiRunView& m_view;
    QObject& m_context;
    CStopToken m_stop;
    std::thread m_thread;
    bool m_running = false;
    std::atomic<int> m_pictureDecodes{0};
};

} // namespace BATCHCMD
