#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>
#include <QStringList>

// The module that plays sound files, loaded on first use so that a program
// links no audio library until it plays something.
#define VKT_SOUND_PLAY_FUNCTION vkt_play_sound
#define VKT_SOUND_END_FUNCTION vkt_end_sound

// Plays the file through the sound effect kept as a child of context, replacing
// the sound that plays there; called on context's thread.
using SoundPlayFunction = void (*)(QObject* context, const QString& path);
// Stops and deletes the sound effect kept by context once its file is no longer
// being read; called on context's thread before that thread ends.
using SoundEndFunction = void (*)(QObject* context);

// The folders searched for the module: the one it is installed in next to the
// program (also where the build puts it).
QStringList DefaultSoundModuleFolders();

class CSoundModule {
public:
    // Loads the module from the first folder that has it; false with the folders
    // looked in and the loader's reason when none does. Loads once; later calls
    // give the first answer.
    bool Load(const QStringList& folders, QString& error);
    bool Tried() const { return m_tried; }
    SoundPlayFunction Play() const { return m_play; }
    SoundEndFunction End() const { return m_end; }

private:
    QLibrary m_library;
    SoundPlayFunction m_play = nullptr;
    SoundEndFunction m_end = nullptr;
    QString m_error;
    bool m_tried = false;
};
