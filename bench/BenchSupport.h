#pragma once

// What the benchmarks share: a private home for the programs they start,
// starting the simulator program and taking medians.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// Keeps the programs a benchmark starts away from the user's settings and port list.
inline void UseTemporaryHome(const QTemporaryDir& dir) {
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
}

// Starts vkt-sim with these arguments (--headless is added) and returns the
// device it prints, or an empty string when it did not start within 5 s.
inline QString StartSimulatorProgram(QProcess& sim, const QString& program, const QStringList& arguments) {
    sim.start(program, QStringList{QStringLiteral("--headless")} + arguments);
    if (!sim.waitForStarted(5000)) {
        return {};
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        sim.waitForReadyRead(100);
        while (sim.canReadLine()) {
            const QString line = QString::fromUtf8(sim.readLine()).trimmed();
            if (line.startsWith(QLatin1String("Device: "))) {
                return line.mid(8);
            }
        }
    }
    return {};
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Resident memory of this process in KiB, from /proc; -1 when it cannot be read.
inline long ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}
