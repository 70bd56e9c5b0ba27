#pragma once

#include <QObject>
#include <QString>
#include <QThread>

// Plays the wave files of Sound steps on a thread of its own, so that a sound
// goes on while the runner blocks (a pause, an upload) and after the step that
// started it. One sound at a time: a new one replaces the one playing.
class CBatchSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit CBatchSoundPlayer(QObject* parent = nullptr);
    // Stops the sound and the thread.
    ~CBatchSoundPlayer() override;

    // Starts playing the file by its name and returns at once. A file that cannot
    // be played plays nothing and is not reported; there is no fallback sound.
    void Play(const QString& path);

private:
    QThread m_thread;
    QObject* m_context; // lives on m_thread and owns the sound effect
};
