#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal dialog of type Dialog from a timer while the code under test waits
// in it. A dialog that never comes leaves answered() false, so the test fails instead of
// hanging; a modal window still open after a while (another dialog, or one the answer did
// not close) is closed, so it cannot block the test either. The dialog is looked for every
// millisecond, so a benchmark waiting in it measures the work rather than the wait.
template <typename Dialog>
class DialogAnswer
{
public:
    explicit DialogAnswer(std::function<void(Dialog *)> answer)
        : m_answer(std::move(answer))
    {
        m_waited.start();
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    bool answered() const { return m_answered; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<Dialog *>(modal); dialog && !m_answered) {
            m_answered = true;
            m_waited.restart();
            m_answer(dialog);
        } else if (modal && m_waited.hasExpired(kPatienceMs)) {
            modal->close();
        }
    }

    static constexpr qint64 kPatienceMs = 10000;
    std::function<void(Dialog *)> m_answer;
    QTimer m_timer;
    QElapsedTimer m_waited;
    bool m_answered = false;
};
