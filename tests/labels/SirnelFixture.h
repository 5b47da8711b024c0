#pragma once

#include "labels/TFmMain.h"
#include "platform/report/PageModel.h"
#include "tests/core/CoreFixture.h"

#include <QStringList>
#include <memory>

// A branch "CTR" whose current period is 2/2004, with the periods 1/2003 to 3/2005, two courses (ADU in
// English, ESP in Spanish) with levels ADU1, ADU2, ESP1, classes 1 and 2 of each level in every period, and
// Sirnel's main window on the connection of a program user holding MitSirnel.
class SirnelTest : public CoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A student; nascimento is an SQL date expression ("NULL" for none).
    void aluno(int codigo, const QString& nome, const QString& flgRes = "A", const QString& nascimento = "'2000-01-01'",
               const QString& pai = {}, const QString& mae = {}, const QString& responsavel = {});
    void matricula(const QString& periodo, int curso, int nivel, int turma, int aluno, const QString& situacao,
                   const QString& viaHE = "N", const QString& filial = "CTR");

    // The main window, prepared as after the login.
    TFmMain& tela();
    // Sets the criteria on the window and presses "PESQUISAR"; an empty text leaves a list without choice.
    void pesquisa(const QString& situacao, const QString& periodo, const QString& idade = {},
                  const QString& idioma = {}, const QString& curso = {}, const QString& nivel = {},
                  const QString& turma = {});
    // The codes the grid shows, in its order.
    QList<int> codigos();
    QString contagem();

    // The texts of a label sheet's detail bands, page by page.
    static QList<QStringList> textosDasEtiquetas(const report::PageModel& m);
    // For each label of a page, the text that follows (or precedes, with deslocamento -1) the marker.
    static QStringList junto(const QStringList& textos, const QString& marcador, int deslocamento = 1);

    std::unique_ptr<TFmMain> principal;
};
