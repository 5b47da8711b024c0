/*
 * Opens a student's records from the audit screens: two are registry screens found by name, the
 * third is a function held by the cash desk service. Each opener repeats the test its own Tem
 * function makes, so a call for an absent record does nothing.
 */
#include "reports/audits/FichasAluno.h"

#include "core/data/ServicoCaixa.h"
#include "core/session/ScreenRegistry.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QVariant>
#include <memory>

namespace fichas {

namespace {

const ScreenRegistry::Entry* tela(const char* nome)
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QString::fromLatin1(nome));
    return e && e->create ? e : nullptr;
}

void abre(QWidget* dono, const char* nome, const QVariant& codAlu, const QString& nomAlu = {})
{
    const ScreenRegistry::Entry* e = tela(nome);
    if (!e)
        return;
    std::unique_ptr<QWidget> w(e->create(dono));
    // Handed over as properties before the dialog runs, so no screen type is needed here; the name
    // is left out when empty.
    w->setProperty("CodAluno", codAlu);
    if (!nomAlu.isEmpty())
        w->setProperty("NomAluno", nomAlu);
    if (auto* d = qobject_cast<QDialog*>(w.get()))
        ui::runModal(*d);
}

}  // namespace

bool TemFF() { return static_cast<bool>(ServicoCaixa::instance().AbreFichaFinanceira); }
bool TemFI() { return tela("TFrmFI") != nullptr; }
bool TemHE() { return tela("TFrmHE") != nullptr; }

void AbreFF(QWidget* dono, TListFF& lista, int codAlu, const QString& periodo)
{
    if (TemFF())
        ServicoCaixa::instance().AbreFichaFinanceira(dono, lista, codAlu, QString(), periodo);
}

void AbreFI(QWidget* dono, int codAlu) { abre(dono, "TFrmFI", codAlu); }

void AbreHE(QWidget* dono, int codAlu, const QString& nome) { abre(dono, "TFrmHE", QString::number(codAlu), nome); }

}  // namespace fichas
