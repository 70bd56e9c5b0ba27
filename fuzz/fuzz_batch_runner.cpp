// A batch file run against a host whose answers the input scripts: any file,
// any answers, and paths that name the files a stranger could slip in (a pipe,
// a folder, a device, a file too large to be a font library). The first bytes
// are the host's answers, the rest the batch file; "@/" in it names the folder
// of those files. The run ends, every step begun is ended once, a failed step
// ends the run, and the real picture and font readers behind the host never
// block on a special file.
#include "FuzzSupport.h"

#include "batch/BatchFile.h"
#include "batch/BatchRunner.h"
#include "fonts/FontLibrary.h"
#include "link/DevLink.h"
#include "pictures/PictureTransfer.h"

#include <QBuffer>
#include <QImage>

#include <sys/stat.h>

namespace {

using namespace BATCHCMD;

// Answers beyond these end the run: a Repeat answered OK for ever would loop for ever.
constexpr int kMostRepeats = 8;

class AnyAlerts : public IBatchFileAlerts {
public:
    void ShowBatchFileError(int) override {}
};

CDevLink& Link() {
    static CDevLink* link = [] {
        auto* l = new CDevLink;
        l->Info().width = 320;
        l->Info().height = 240;
        l->Info().maxPictures = 8;
        l->Info().hardFont = 0;
        return l;
    }();
    return *link;
}

// The special files, made once: what a batch file may name instead of a picture, a font or a sound.
QString FixtureFolder() {
    static const QString folder = [] {
        const QString path = fuzz::ScratchFolder().filePath(QStringLiteral("fixtures"));
        QDir().mkpath(path + QStringLiteral("/folder.png"));
        for (const char* name : {"/pipe.png", "/pipe_16x16.bin", "/pipe.wav"}) {
            ::mkfifo(QFile::encodeName(path + QLatin1String(name)).constData(), 0600);
        }
        QFile huge(path + QStringLiteral("/huge_16x16.bin"));
        if (huge.open(QIODevice::WriteOnly)) {
            huge.resize(CFontLibrary::kMaxFileBytes + 1);
        }
        QFile::link(QStringLiteral("/dev/zero"), path + QStringLiteral("/zero.png"));
        // A photo cut to a third, as an interrupted copy leaves it.
        QImage photo(96, 64, QImage::Format_RGB32);
        photo.fill(qRgb(200, 120, 40));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG", 90);
        QFile cut(path + QStringLiteral("/cut.jpg"));
        if (cut.open(QIODevice::WriteOnly)) {
            cut.write(jpeg.left(jpeg.size() / 3));
        }
        return path;
    }();
    return folder;
}

class ScriptedHost : public IBatchRunHost {
public:
    explicit ScriptedHost(const QByteArray& answers) : m_answers(answers) {}

    IResultReporter& Reporter() override { return m_reporter; }
    SkipReason WhySkipped(CmdKind) override { return Answer() ? SkipReason::None : SkipReason::NoWorkingModes; }
    void Wait(int milliseconds) override { FUZZ_CHECK(milliseconds >= 0); }
    bool AskRepeat(const QString&) override { return m_repeats++ < kMostRepeats && Answer(); }
    bool ShowMessage(const QString&) override { return Answer(); }
    void PlaySound(const QString& path) override {
        // Only a regular file (or none at all) reaches the player.
        FUZZ_CHECK(!QFileInfo::exists(path) || QFileInfo(path).isFile());
    }
    bool SendPictureFile(const QString& path, bool keepAspect, quint32 background, int) override {
        const PictureFit fit{32, 24, QImage::Format_RGB16, background, keepAspect};
        return OpenFittedPicture(path, fit, m_reporter).has_value() && Answer();
    }
    bool SendFont(const QString& path, CmdSize size) override {
        CFontLibrary library;
        return library.LoadFontLibrary(path, size.width, size.height, m_reporter) && Answer();
    }
    bool IsLegacyTerminal() override { return Answer(); }
    int PortBaud() override { return Answer() ? 115200 : 9600; }
    bool SetPcBaud(int) override { return Answer(); }
    bool SetMode(int) override { return Answer(); }
    bool SetBaud(int) override { return Answer(); }
    bool ClearScreen() override { return Answer(); }
    bool SavePicture(int) override { return Answer(); }
    bool ShowPicture(int) override { return Answer(); }
    bool ClearPicture(int) override { return Answer(); }
    bool ClearAllPictures() override { return Answer(); }
    bool ShowText(const TextRecord&) override { return Answer(); }
    bool SetColor(const ColorPair&) override { return Answer(); }

private:
    // The scripted answers bit by bit; true once they run out.
    bool Answer() {
        const qsizetype byte = m_bit / 8;
        const bool answer = byte >= m_answers.size() || ((quint8(m_answers[byte]) >> (m_bit % 8)) & 1) != 0;
        ++m_bit;
        return answer;
    }

    QByteArray m_answers;
    qsizetype m_bit = 0;
    fuzz::QuietReporter m_reporter;
    int m_repeats = 0;
};

// Every step that starts ends once, before the next starts.
class PairedSteps : public IBatchRunObserver {
public:
    void StepStarted(const BatchStep&) override {
        FUZZ_CHECK(!m_inStep);
        m_inStep = true;
    }
    void StepEnded(const BatchStep&, const StepResult& result) override {
        FUZZ_CHECK(m_inStep || result.outcome == StepOutcome::Skipped);
        m_inStep = false;
        m_last = result.outcome;
        ++m_steps;
    }

    bool InStep() const { return m_inStep; }
    StepOutcome Last() const { return m_last; }
    int Steps() const { return m_steps; }

private:
    bool m_inStep = false;
    StepOutcome m_last = StepOutcome::Done;
    int m_steps = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    FixtureFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const QByteArray answers = input.Take(input.Byte());
    QByteArray file = input.Rest();
    file.replace("@/", QFile::encodeName(FixtureFolder() + QLatin1Char('/')));
    const QString path = fuzz::WriteScratchFile(QStringLiteral("run.obf"), file);

    CBatchCmdList list;
    AnyAlerts alerts;
    fuzz::QuietReporter reporter;
    if (!LoadBatchFile(list, path, Link(), alerts, reporter)) {
        return 0;
    }
    ScriptedHost host(answers);
    PairedSteps steps;
    const BatchRunSummary summary = RunBatchSteps(list, host, steps);
    FUZZ_CHECK(!steps.InStep());
    // A run that did not complete ended at a step that did not succeed.
    FUZZ_CHECK(summary.Completed() || steps.Last() != StepOutcome::Done || steps.Steps() == 0);
    return 0;
}
