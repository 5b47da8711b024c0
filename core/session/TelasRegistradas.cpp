/*
 * Looks screens up by name in ScreenRegistry and runs the one found as a modal dialog, with
 * dynamic properties carrying values in and out.
 */
#include "core/session/TelasRegistradas.h"

#include "core/session/ScreenRegistry.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <memory>

bool TelaRegistrada(const QString& nome)
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(nome);
    return e && e->create;
}

QVariantMap AbreTelaRegistrada(const QString& nome, QWidget* dono, const QVariantMap& propriedades)
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(nome);
    if (!e || !e->create)
        return {};
    // Owned here as well as by dono; deleting the widget first takes it off its parent, so it is
    // not freed twice.
    std::unique_ptr<QWidget> w(e->create(dono));
    for (auto it = propriedades.cbegin(); it != propriedades.cend(); ++it)
        w->setProperty(it.key().toUtf8().constData(), it.value());
    // A screen that is not a dialog is freed unshown, and the caller gets the same empty map as
    // for an unknown name.
    auto* d = qobject_cast<QDialog*>(w.get());
    if (!d)
        return {};
    QVariantMap depois;
    depois.insert(QStringLiteral("Resultado"), ui::runModal(*d));
    // Names only properties not declared with Q_PROPERTY; a declared one is set above but does not
    // come back.
    for (const QByteArray& nomeProp : w->dynamicPropertyNames())
        depois.insert(QString::fromUtf8(nomeProp), w->property(nomeProp.constData()));
    return depois;
}
