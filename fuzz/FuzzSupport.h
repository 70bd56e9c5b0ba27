#pragma once

#include "app/ResultReporter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared pieces of the harnesses: an application object for the Qt plugins, a
// scratch folder in memory where there is one, and a result reporter that
// remembers only whether a failure was shown.

// Checks a promise of the code under test; a broken promise is a finding.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);                       \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace fuzz {

// Qt's plugins (image decoders, text codecs) need an application object.
inline void StartApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

// The simulator draws text with the system's fonts, which need a GUI application;
// the offscreen platform serves without a display.
inline void StartGuiApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

// A folder for the files a harness writes, in memory when /dev/shm exists.
inline const QTemporaryDir& ScratchFolder() {
    static const QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                       ? QStringLiteral("/dev/shm/vkt-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/vkt-fuzz-XXXXXX"));
    return dir;
}

inline QString WriteScratchFile(const QString& name, const QByteArray& bytes) {
    const QString path = ScratchFolder().filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return path;
}

class QuietReporter : public IResultReporter {
public:
    void ShowResultText(ResultKind kind, const QString& text) override {
        if (kind == ResultKind::Failure) {
            failures++;
            last = text;
        }
    }
    int failures = 0;
    QString last;
};

// Reads the fuzzer's bytes front to back; a read past the end gives zeros.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    quint8 Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    quint16 Word() { return quint16((Byte() << 8) | Byte()); }
    // The bytes not read yet.
    QByteArray Rest() {
        const QByteArray rest(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return rest;
    }
    QByteArray Take(size_t count) {
        count = std::min(count, m_size - m_pos);
        const QByteArray part(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(count));
        m_pos += count;
        return part;
    }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace fuzz
