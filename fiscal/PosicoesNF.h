#pragma once

#include <QHash>
#include <QPointF>
#include <QString>

namespace db {
class Connection;
}

// Where each field of the pre-printed invoice form is printed, in millimetres from the sheet's top-left corner:
// the program's defaults, replaced field by field by the branch's own (TbPosCamposNF), all moved by the offset
// of the printer the sheet goes to (machine settings "ImpressoraNF/<printer>/DeslocEsq" and ".../DeslocTop").
class PosicoesNF {
public:
    PosicoesNF() : campos_(Padroes()) {}
    static PosicoesNF Carrega(db::Connection& c, const QString& sglUni, const QString& impressora);

    QPointF operator()(const QString& campo) const { return campos_.value(campo) + deslocamento_; }
    QPointF deslocamento() const { return deslocamento_; }

    static const QHash<QString, QPointF>& Padroes();

private:
    QHash<QString, QPointF> campos_;
    QPointF deslocamento_;
};
