// What the terminals of one run share: the answers to its questions and the pictures decoded once.
#include "../support/TestSupport.h"

#include "batch/TerminalRun.h"
#include "link/StopToken.h"
#include "pictures/SharedPictures.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace BATCHCMD;

// Tests for CRunAnswers and CSharedPictures as RunOnEveryTerminal drives several terminals of one
// run. CRunAnswers must ask each question once and share the answer. CSharedPictures must decode a
// picture once for each fit and share the pixels.
class TestTerminalRun : public QObject {
    Q_OBJECT

private:
    // Folder for the picture files the cases write or name; each case uses its own file name
    // inside it.
    QTemporaryDir m_files;

private Q_SLOTS:
    void everyTerminalGetsTheAnswersOfTheFirstToAsk();
    void aWaitingTerminalGetsCancelOnStop();
    void aPictureIsDecodedOncePerFit_data();
    void aPictureIsDecodedOncePerFit();
    void aPictureThatDoesNotOpenIsReportedToEveryTerminal();
};

// Six terminals ask questions 0 to 3, but the asker must run only once per question, so asked ends
// at 4, not 24. Question 0 is a Message and gets true. Repeats 1 and 2 find repeats at 2 and then
// 1, so they get true. Repeat 3 finds 0 and gets false. That gives every terminal {true, true,
// true, false}.
void TestTerminalRun::everyTerminalGetsTheAnswersOfTheFirstToAsk() {
    CStopToken stop;
    std::atomic<int> asked{0};
    // Repeat twice, then stop repeating; the message is answered OK.
    std::atomic<int> repeats{2};
    CRunAnswers answers(
        [&](Question question, const QString&) {
            ++asked;
            // The slower the asker, the more terminals wait for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The post-decrement compares before it counts down, so the first two Repeat questions
            // see 2 and 1 and only the third sees 0.
            return question == Question::Message || repeats-- > 0;
        },
        stop);
    constexpr int kTerminals = 6;
    std::vector<std::vector<bool>> seen(kTerminals);
    RunOnEveryTerminal(kTerminals, [&](int i) {
        for (int n = 0; n < 4; ++n) {
            const Question question = n == 0 ? Question::Message : Question::Repeat;
            seen[size_t(i)].push_back(answers.Answer(n, question, QStringLiteral("q%1").arg(n)));
        }
    });
    QCOMPARE(asked.load(), 4);
    for (const std::vector<bool>& terminal : seen) {
        QCOMPARE(terminal, (std::vector<bool>{true, true, true, false}));
    }
}

// One terminal is held inside the asker while a second waits for the same question; the stop must
// free only the waiter.
void TestTerminalRun::aWaitingTerminalGetsCancelOnStop() {
    CStopToken stop;
    std::atomic<bool> release{false};
    CRunAnswers answers(
        [&](Question, const QString&) {
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return true;
        },
        stop);
    std::atomic<bool> firstAnswer{false};
    std::thread asker([&] { firstAnswer = answers.Answer(0, Question::Message, QStringLiteral("hold")); });
    // The sleep lets the asker enter the callback before the waiter asks, so the waiter finds the
    // question already being asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bool waiterAnswer = true;
    std::thread waiter([&] { waiterAnswer = answers.Answer(0, Question::Message, QStringLiteral("hold")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The stop comes while release is still false, so the waiter can only return through the stop,
    // never through an answer.
    stop.Request();
    waiter.join();
    QVERIFY(!waiterAnswer);
    // Release comes only after the waiter has joined, which shows the waiter never needed the
    // asker to finish.
    release = true;
    asker.join();
    // The question itself was answered before anyone looked at the stop again.
    QVERIFY(firstAnswer);
    // After the stop nobody is asked any more.
    QVERIFY(!answers.Answer(1, Question::Repeat, QStringLiteral("again")));
}

// Seven terminals fit the picture to 320x240 and the last one to other; an equal size shares the
// first decode, a different one costs a second.
void TestTerminalRun::aPictureIsDecodedOncePerFit_data() {
    QTest::addColumn<QSize>("other");
    QTest::addColumn<int>("decodes");
    QTest::newRow("every terminal with the same screen") << QSize(320, 240) << 1;
    QTest::newRow("one terminal with another screen") << QSize(480, 272) << 2;
}

void TestTerminalRun::aPictureIsDecodedOncePerFit() {
    QFETCH(QSize, other);
    QFETCH(int, decodes);
    QImage source(640, 480, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    const QString path = m_files.filePath(QStringLiteral("shared.png"));
    QVERIFY(source.save(path));
    CSharedPictures pictures;
    constexpr int kTerminals = 8;
    std::vector<QImage> images(kTerminals);
    RunOnEveryTerminal(kTerminals, [&](int i) {
        const QSize size = i == kTerminals - 1 ? other : QSize(320, 240);
        RecordingReporter reporter;
        // Only width and height differ between terminals; every other field of the fit is the
        // same, so the size alone decides the decode count.
        const PictureFit fit{size.width(), size.height(), QImage::Format_RGB16, kNoBackground, true};
        std::optional<CFittedPicture> picture = pictures.Open(path, fit, reporter);
        if (picture) {
            images[size_t(i)] = picture->image;
        }
    });
    QCOMPARE(pictures.DecodeCount(), decodes);
    for (int i = 0; i < kTerminals - 1; ++i) {
        QCOMPARE(images[size_t(i)].size(), QSize(320, 240));
        // The same pixels, not a copy of them.
        QCOMPARE(images[size_t(i)].constBits(), images[0].constBits());
    }
    QCOMPARE(images.back().size(), other);
}

// A missing file is tried once in all, yet each of the three terminals gets its own Failure that
// names the path.
void TestTerminalRun::aPictureThatDoesNotOpenIsReportedToEveryTerminal() {
    CSharedPictures pictures;
    const QString path = m_files.filePath(QStringLiteral("missing.png"));
    std::vector<RecordingReporter> reporters(3);
    RunOnEveryTerminal(3, [&](int i) {
        QVERIFY(!pictures.Open(path, PictureFit{320, 240, QImage::Format_RGB16}, reporters[size_t(i)]));
    });
    QCOMPARE(pictures.DecodeCount(), 1);
    for (const RecordingReporter& reporter : reporters) {
        QCOMPARE(reporter.results.size(), 1);
        QCOMPARE(reporter.results[0].kind, ResultKind::Failure);
        QVERIFY(reporter.results[0].text.contains(path));
    }
}

QTEST_GUILESS_MAIN(TestTerminalRun)
#include "test_terminal_run.moc"
