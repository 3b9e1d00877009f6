#pragma once
// The messages one logging category writes while the object lives; messages
// of other categories go on to the handler that was there before.

#include <QMessageLogContext>
#include <QString>
#include <QStringList>

#include <cstring>

class LoggedMessages {
public:
    explicit LoggedMessages(const char* category) {
        s_category = category;
        s_messages.clear();
        s_previous = qInstallMessageHandler(&collect);
    }
    ~LoggedMessages() { qInstallMessageHandler(s_previous); }
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

    const QStringList& messages() const { return s_messages; }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (context.category && std::strcmp(context.category, s_category) == 0)
            s_messages << text;
        else if (s_previous)
            s_previous(type, context, text);
    }

    inline static const char* s_category = nullptr;
    inline static QStringList s_messages;
    inline static QtMessageHandler s_previous = nullptr;
};
