#include "batch/BatchSoundPlayer.h"

#include <QtDebug>

CBatchSoundPlayer::CBatchSoundPlayer(QObject* parent, QStringList moduleFolders)
    : QObject(parent), m_moduleFolders(std::move(moduleFolders)), m_context(new QObject) {
    m_context->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("BatchSound"));
}

CBatchSoundPlayer::~CBatchSoundPlayer() {
    if (m_thread.isRunning()) {
        // The context and the sound objects it keeps go on their own thread while its
        // loop still runs: a deferred delete posted once the loop has ended is never run.
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                if (m_module.End() != nullptr) {
                    m_module.End()(m_context);
                }
                delete m_context;
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    } else {
        delete m_context;
    }
}

void CBatchSoundPlayer::Play(const QString& path) {
    m_thread.start(); // nothing when it runs already
    QMetaObject::invokeMethod(m_context, [this, path] { PlayOnThread(path); });
}

void CBatchSoundPlayer::PlayOnThread(const QString& path) {
    const bool firstTry = !m_module.Tried();
    QString error;
    if (!m_module.Load(m_moduleFolders, error)) {
        if (firstTry) {
            qWarning().noquote() << error;
            QMetaObject::invokeMethod(this, [this, error] { emit Unavailable(error); });
        }
        return;
    }
    m_module.Play()(m_context, path);
    QMetaObject::invokeMethod(this, [this, path] { emit Started(path); });
}
