#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/PageModel.h"

#include <QString>

// Student-card labels on Letter sheets of three columns of ten (PIMACO 6080/6180/6280), filled across then
// down: the branch, its telephone, the student's name, code and class, and the card's validity.
namespace TQrEtiqPELXCard {

struct Cabecalho {
    QString Nom_Ope;
    QString telefone;
    QString validade;
};

report::PageModel Gera(report::DataSource& alunos, const Cabecalho& cabecalho);

}  // namespace TQrEtiqPELXCard
