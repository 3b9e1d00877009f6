#include "media/link_accessible.h"

#include "media/link_ctrl.h"
#include "media/pic_static.h"

#include <QAccessibleWidget>

#include <mutex>

namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (const auto* link = qobject_cast<const ZEVAZAvedOvur*>(widget())) {
            if (t == QAccessible::Name && link->accessibleName().isEmpty())
                return link->m_strCaption;
            if (t == QAccessible::Description && link->accessibleDescription().isEmpty())
                return link->toolTipText();
            if (t == QAccessible::Value)
                return link->target();
        }
        if (const auto* picture = qobject_cast<const CPicStatic*>(widget()))
            if (t == QAccessible::Value)
                return picture->m_strURL;
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        if (const auto* link = qobject_cast<const ZEVAZAvedOvur*>(widget()))
            s.traversed = (link->m_dwFlags & LINKF_VISITED) != 0;
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (auto* link = qobject_cast<ZEVAZAvedOvur*>(widget()))
            link->Open();
        else if (auto* picture = qobject_cast<CPicStatic*>(widget()))
            picture->activate();
    }
};

QAccessibleInterface* linkFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("ZEVAZAvedOvur") || className == QLatin1String("CPicStatic"))
        return new LinkAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void InstallLinkAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(linkFactory); });
}
