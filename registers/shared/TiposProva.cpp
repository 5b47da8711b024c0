/*
 * Holds the exam types in one table from which both the combo items and the printed names are
 * taken. Preenche stores each code as item data and Seleciona searches that data, so the combo has
 * to be filled first.
 */
#include "registers/shared/TiposProva.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace TiposProva {

namespace {

struct Tipo {
    const char* codigo;
    const char* item;
    const char* impresso;
};

// The order matters: Preenche picks indexes 0 to 3 or 4 to 7 by position, so adding or moving a
// type means adjusting its bounds.
const Tipo kTipos[] = {
    {"MPE", "Meio Período Escrita", "MEIO PERÍODO ESCRITA"},
    {"MPO", "Meio Período Oral", "MEIO PERÍODO ORAL"},
    {"FE", "Final Escrita", "FINAL ESCRITA"},
    {"FO", "Final Oral", "FINAL ORAL"},
    {"NMPE", "Nova Meio Período Escrita", "NOVA CHANCE MEIO PERÍODO ESCRITA"},
    {"NMPO", "Nova Meio Período Oral", "NOVA CHANCE MEIO PERÍODO ORAL"},
    {"NFE", "Nova Final Escrita", "NOVA CHANCE FINAL ESCRITA"},
    {"NFO", "Nova Final Oral", "NOVA CHANCE FINAL ORAL"},
};

}  // namespace

void Preenche(QComboBox* combo, bool novaChance)
{
    const QSignalBlocker silencio(combo);
    combo->clear();
    for (int i = novaChance ? 4 : 0; i < (novaChance ? 8 : 4); ++i)
        combo->addItem(QString::fromUtf8(kTipos[i].item), QString::fromLatin1(kTipos[i].codigo));
    // Qt makes the first item added to an empty combo current; this undoes it, so no type starts
    // chosen.
    combo->setCurrentIndex(-1);
}

void Seleciona(QComboBox* combo, const QString& codigo)
{
    const QSignalBlocker silencio(combo);
    // A code of the other half, such as "NFE" among the first four, is not found and also gives
    // -1.
    combo->setCurrentIndex(codigo.isEmpty() ? -1 : combo->findData(codigo.trimmed()));
}

QString Impresso(const QString& codigo)
{
    // Only the comparison trims: "FE " prints as "FINAL ESCRITA", while an unknown code comes back
    // exactly as passed.
    for (const Tipo& t : kTipos)
        if (codigo.trimmed() == QLatin1String(t.codigo))
            return QString::fromUtf8(t.impresso);
    return codigo;
}

void DicasDaBarra(TFrmCadastro::Configuracao& c)
{
    c.dicaGravar = QStringLiteral("Grava a Data de Prova");
    c.dicaExcluir = QStringLiteral("Exclui a Data de Prova");
    c.dicaLimpar = QStringLiteral("Limpa a tela para uma nova Data de Prova");
    c.dicaImprimir = QStringLiteral("Imprime as Datas de Prova do Período");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Data de Prova Anterior");
    c.dicaProximo = QStringLiteral("Próxima Data de Prova");
}

}  // namespace TiposProva
