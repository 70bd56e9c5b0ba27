/*
 * Loads a sound library from the first folder that holds one with both its play and end functions,
 * and remembers the outcome. File, folder and function names come from build macros.
 */
#include "batch/SoundModule.h"

#include "batch/SoundModulePlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList DefaultSoundModuleFolders() {
    // The default is the named subfolder next to the executable.
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" VKT_SOUND_MODULE_FOLDER))};
}

bool CSoundModule::Load(const QStringList& folders, QString& error) {
    // Only the first call searches; later calls repeat the stored result and error, even after a
    // failure.
    if (m_tried) {
        error = m_error;
        return m_play != nullptr;
    }
    m_tried = true;
    QStringList reasons;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QStringLiteral(VKT_SOUND_MODULE_FILE));
        if (!QFileInfo::exists(path)) {
            reasons << QCoreApplication::translate("SoundModule", "%1 不存在").arg(path);
            continue;
        }
        m_library.setFileName(path);
        m_play = reinterpret_cast<SoundPlayFunction>(m_library.resolve(QT_STRINGIFY(VKT_SOUND_PLAY_FUNCTION)));
        m_end = reinterpret_cast<SoundEndFunction>(m_library.resolve(QT_STRINGIFY(VKT_SOUND_END_FUNCTION)));
        // Both functions must resolve. Otherwise the loader's error is kept and the next folder is
        // tried.
        if (m_play != nullptr && m_end != nullptr) {
            return true;
        }
        reasons << m_library.errorString();
        m_play = nullptr;
        m_end = nullptr;
    }
    // With no folders to search there is a single reason; otherwise each folder's reason is joined
    // into one message.
    const QString why = reasons.isEmpty() ? QCoreApplication::translate("SoundModule", "没有可找的目录")
                                          : reasons.join(QCoreApplication::translate("SoundModule", "；"));
    m_error = QCoreApplication::translate("SoundModule", "不能播放声音：%1").arg(why);
    error = m_error;
    return false;
}
