#include "batch/BatchSoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>

CBatchSoundPlayer::CBatchSoundPlayer(QObject* parent) : QObject(parent), m_context(new QObject) {
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("BatchSound"));
    m_thread.start();
}

CBatchSoundPlayer::~CBatchSoundPlayer() {
    m_thread.quit();
    m_thread.wait();
}

void CBatchSoundPlayer::Play(const QString& path) {
    QObject* context = m_context;
    QMetaObject::invokeMethod(context, [context, path] {
        // Made on the thread that plays it, whose event loop feeds the audio output.
        auto* effect = context->findChild<QSoundEffect*>();
        if (effect == nullptr) {
            effect = new QSoundEffect(context);
        }
        effect->stop();
        effect->setSource(QUrl::fromLocalFile(path));
        effect->play();
    });
}
