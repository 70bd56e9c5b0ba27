// The command-line tool as a user runs it: exit status, messages and the bytes it sends.
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void helpAndPorts();

private:
    Run Cli(const QStringList& arguments);

    QTemporaryDir m_home;
};

void TestCli::initTestCase() { QVERIFY(m_home.isValid()); }

Run TestCli::Cli(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings of the test's own, never the user's.
    env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", m_home.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VKT_CLI_PATH), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCli::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no command") << QStringList{} << "no command given";
    QTest::newRow("unknown command") << QStringList{"paint"} << "unknown command";
    QTest::newRow("unknown option") << QStringList{"--colour", "clear"} << "unknown option";
    QTest::newRow("bad slot text") << QStringList{"show", "7a"} << "SLOT must be a whole number";
    QTest::newRow("negative slot") << QStringList{"save", "-1"} << "SLOT must not be negative";
    QTest::newRow("unknown font size") << QStringList{"text", "0", "0", "10x10", "hi"} << "unknown font size";
    QTest::newRow("colour without #") << QStringList{"color", "FF0000", "#000000"} << "must be written #RRGGBB";
    QTest::newRow("rate not in the baud table") << QStringList{"baud", "12345"} << "is not one of";
    QTest::newRow("--baud not in the table") << QStringList{"--baud", "300", "clear"} << "is not one of";
    QTest::newRow("missing arguments") << QStringList{"text", "1", "2"} << "missing arguments";
    QTest::newRow("too many arguments") << QStringList{"clear", "now"} << "too many arguments";
    QTest::newRow("bad time") << QStringList{"time", "--at", "2026-13-01 00:00:00"} << "YYYY-MM-DD HH:MM:SS";
    QTest::newRow("clock font out of range") << QStringList{"clock", "1", "6", "0", "0", "#FFFFFF"} << "FONT 0 to 5";
    QTest::newRow("touch mode out of range") << QStringList{"touch", "5"} << "MODE must be 0 to 4";
    QTest::newRow("backlight level out of range") << QStringList{"backlight", "256"} << "LEVEL must be 0 to 255";
}

void TestCli::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = Cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY2(run.err.contains("usage: vkt-lcd-cli"), qPrintable(run.err));
}

void TestCli::helpAndPorts() {
    Run run = Cli({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("delete-all"));
    run = Cli({"text", "--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("text X Y WxH TEXT"));
    run = Cli({"ports"});
    QCOMPARE(run.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
