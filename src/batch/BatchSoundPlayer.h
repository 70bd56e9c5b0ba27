#pragma once

#include "batch/SoundModule.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

// Plays the wave files of Sound steps on a thread of its own, so that a sound
// goes on while the runner blocks (a pause, an upload) and after the step that
// started it. One sound at a time: a new one replaces the one playing. The
// thread and the sound module start with the first sound.
class CBatchSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit CBatchSoundPlayer(QObject* parent = nullptr, QStringList moduleFolders = DefaultSoundModuleFolders());
    // Stops the sound and the thread.
    ~CBatchSoundPlayer() override;

    // Starts playing the file by its name and returns at once. A file that cannot
    // be played plays nothing and is not reported; there is no fallback sound.
    void Play(const QString& path);

signals:
    // Both come on the thread the player belongs to.
    // The sound module took the file.
    void Started(const QString& path);
    // The sound module could not be loaded; said once, also as a warning.
    void Unavailable(const QString& reason);

private:
    void PlayOnThread(const QString& path);

    const QStringList m_moduleFolders;
    CSoundModule m_module; // used on m_thread only
    QThread m_thread;
    QObject* m_context; // lives on m_thread and owns the sound effect
};
