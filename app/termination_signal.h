#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (the session ending, the terminal closing) become a
// signal on the user-interface thread, so that the window closes as by
// "Beenden" and keeps the settings. One object at a time.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void requested();

private:
    QSocketNotifier* m_notifier = nullptr;
};
