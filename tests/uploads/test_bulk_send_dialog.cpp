// The progress dialog of a bulk upload: progress text, completion, Enter, and
// the abort question asked while the worker waits.
#include "TestSupport.h"

#include "link/BulkSendMonitor.h"
#include "link/BulkUpload.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace {

// The exact text the question box must show; abortQuestion compares it with what QuestionAnswerer
// read from the box.
const QString kAbortQuestion = QStringLiteral("请确认是否终止数据发送！\n如果终止了数据发送建议您重新启动终端");

// Answers the next question box with the given button and remembers its text.
class QuestionAnswerer : public QObject {
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) {
        // The timer must run before the box opens, because the modal box runs its own event loop
        // and only an already running timer gets to act inside it.
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &QuestionAnswerer::Answer);
    }
    void Arm() { m_timer.start(); }
    QString text;

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks before any box is open do nothing. The timer stops on the first box found, so each
        // Arm answers one box only.
        if (box == nullptr) {
            return;
        }
        m_timer.stop();
        text = box->text();
        // The box must offer m_answer; clicking it ends the box's modal loop with that answer.
        box->button(m_answer)->click();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// Runs one upload of count bytes through the monitor; every write is counted.
struct Upload {
    // Only the payload's size matters, so every byte is 'x'.
    explicit Upload(int count) : payload(count, 'x') {}

    bool Run(CBulkSendMonitor& monitor) {
        // The write callback only counts calls and always reports success, so the write count
        // depends solely on how the upload splits the payload and on aborts.
        CBulkUpload job(
            reinterpret_cast<const quint8*>(payload.constData()), int(payload.size()), UploadMode::Font,
            [this](const quint8*, qint64) {
                ++writes;
                return true;
            },
            &monitor);
        if (!job.Start()) {
            return false;
        }
        monitor.Watch(job);
        // Watch is given the job after a successful Start, and Join's result is what Run returns.
        return job.Join();
    }

    QByteArray payload;
    // Atomic so that the count read after Join agrees with the increments made by the job's
    // writes.
    std::atomic<int> writes{0};
};

QDialog* ProgressDialog() {
    // The progress dialog is taken to be whatever modal widget is active; null when none is.
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

} // namespace

class TestBulkSendDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsProgressAndClosesWhenDone();
    void abortQuestion_data();
    void abortQuestion();
};

void TestBulkSendDialog::showsProgressAndClosesWhenDone() {
    QWidget window;
    CBulkSendMonitor monitor(&window);
    QSignalSpy progressed(&monitor, &CBulkSendMonitor::UploadProgressed);
    QSignalSpy ended(&monitor, &CBulkSendMonitor::UploadEnded);
    QString caption;
    QString lastText;
    int lastBar = -1;
    bool stayedAfterEnter = false;
    // Runs at each progress step while the dialog is shown. At one fifth of the total (200 of 1000
    // bytes) it presses Enter and records whether the same dialog is still up.
    connect(&monitor, &CBulkSendMonitor::UploadProgressed, this, [&](UploadMode, int total, int sent) {
        QDialog* dialog = ProgressDialog();
        QVERIFY(dialog != nullptr);
        if (sent == total / 5) {
            QTest::keyClick(dialog, Qt::Key_Return);
            stayedAfterEnter = dialog->isVisible() && ProgressDialog() == dialog;
        }
        caption = dialog->windowTitle();
        lastText = dialog->findChild<QLabel*>(QStringLiteral("text"))->text();
        lastBar = dialog->findChild<QProgressBar*>(QStringLiteral("progress"))->value();
    });
    Upload upload(1000);

    QVERIFY(upload.Run(monitor));

    // 1000 bytes in 100 writes means 10-byte chunks, one progress signal each and a single end
    // signal.
    QCOMPARE(upload.writes.load(), 100);
    QCOMPARE(progressed.size(), 100);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().value<UploadMode>(), UploadMode::Font);
    QVERIFY2(stayedAfterEnter, "Enter does not close the dialog");
    QCOMPARE(caption, QStringLiteral("正在发送"));
    QCOMPARE(lastText, QStringLiteral("共1000字节，已发送1000（100%），请稍候..."));
    QCOMPARE(lastBar, 100);
    // No modal widget remains after the upload returned, so the dialog closed itself on
    // completion.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestBulkSendDialog::abortQuestion_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("ok");
    // The question is reached by Esc or by closing the dialog. OK aborts with 40 of the 100 writes
    // done and a failed result; Cancel lets all 100 through.
    QTest::newRow("Esc, OK aborts at 40%") << false << int(QMessageBox::Ok) << 40 << false;
    QTest::newRow("close box, OK aborts at 40%") << true << int(QMessageBox::Ok) << 40 << false;
    QTest::newRow("Esc, Cancel goes on") << false << int(QMessageBox::Cancel) << 100 << true;
}

void TestBulkSendDialog::abortQuestion() {
    QFETCH(bool, closeBox);
    QFETCH(int, answer);
    QFETCH(int, writes);
    QFETCH(bool, ok);
    QWidget window;
    CBulkSendMonitor monitor(&window);
    QuestionAnswerer answerer{QMessageBox::StandardButton(answer)};
    connect(&monitor, &CBulkSendMonitor::UploadProgressed, this, [&](UploadMode, int total, int sent) {
        // Only the call at exactly 40 percent acts: with 10-byte chunks, sent = 400 gives 400 *
        // 100 / 1000 = 40, while 390 gives 39 and 410 gives 41.
        if (sent * 100 / total != 40) {
            return;
        }
        QDialog* dialog = ProgressDialog();
        // Armed before the Esc or close that brings up the question, so its timer is already
        // running when the box's modal loop starts.
        answerer.Arm();
        if (closeBox) {
            dialog->close();
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    Upload upload(1000);

    QCOMPARE(upload.Run(monitor), ok);

    QCOMPARE(answerer.text, kAbortQuestion);
    QCOMPARE(upload.writes.load(), writes);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(TestBulkSendDialog)
#include "test_bulk_send_dialog.moc"
