#pragma once

#include "core/session/ScreenRegistry.h"

#include <QDialog>
#include <QString>

// While it lives, the registry's screen of that name is a bare dialog whose properties, when shown, are kept.
class TelaFalsa {
public:
    explicit TelaFalsa(const QString& nome) : nome_(nome)
    {
        if (const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(nome))
            anterior_ = *e;
        ScreenRegistry::instance().add(nome, OpenMode::Modal, [](QWidget* pai) { return new QDialog(pai); });
    }
    ~TelaFalsa() { ScreenRegistry::instance().add(nome_, anterior_.mode, anterior_.create, anterior_.screenClass); }

private:
    QString nome_;
    ScreenRegistry::Entry anterior_;
};
