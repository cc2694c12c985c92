#include "window_accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace formdemo {
namespace {

// Asked for each class of a widget from its own upwards; answers only for
// the widget's own class when that derives from QWidget directly and the
// widget is a window, and leaves every other widget to Qt.
QAccessibleInterface *BareWindowInterface(const QString &key, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget == nullptr || !widget->isWindow()) return nullptr;
    const QMetaObject *type = widget->metaObject();
    if (key != QLatin1String(type->className()) || type->superClass() != &QWidget::staticMetaObject) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);  // named by its window title
}

}  // namespace

void ExposeBareWindows() {
    static const bool installed = (QAccessible::installFactory(BareWindowInterface), true);
    (void)installed;
}

}  // namespace formdemo
