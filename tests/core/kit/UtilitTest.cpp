/*
 * Pins the results of the shared helpers for text, rounding, number parsing, bits, radio buttons
 * and panel highlighting. The text and number checks are plain calls compared with fixed results,
 * while the widget checks build small trees in memory and read back their state. Widgets are found
 * by a Tag property or by object name, so those values must match what the helpers look for.
 * Number parsing also depends on the separators held in the App singleton.
 */
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "platform/ui/Prompts.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(UtilitTest, TextRoutines)
{
    // The ends are trimmed first, then each inner space becomes its own underscore, so the two
    // spaces after JOAO give two.
    EXPECT_EQ(TrocaEspacos("  JOAO  DA SILVA "), "JOAO__DA_SILVA");
    // In both examples the first letter of a word stays as typed and the rest is lowered, accented
    // letters included.
    EXPECT_EQ(NomeProprio("joão DA SILVA"), "joão Da Silva");
    EXPECT_EQ(NomeProprio("MARIA  JOSÉ"), "Maria  José");
    EXPECT_EQ(RepeteCaractere('*', 3), "***");
    EXPECT_EQ(RepeteCaractere('*', 0), "");
    EXPECT_EQ(CompletaDireita("ABC", 5, '0'), "ABC00");
    // Text longer than the width is cut: filling on the right keeps the first characters, filling
    // on the left keeps the last ones, so "1234567" at 6 gives "234567".
    EXPECT_EQ(CompletaDireita("ABC", 2, '0'), "AB");
    EXPECT_EQ(CompletaEsquerda("123", 6, '0'), "000123");
    EXPECT_EQ(CompletaEsquerda("1234567", 6, '0'), "234567");
    EXPECT_EQ(PrimeirosCaracteres("ABCDEF", 2), "AB");
    EXPECT_EQ(UltimosCaracteres("ABCDEF", 2), "EF");
    EXPECT_EQ(TextoDireita("ABC", 5), "ABC");
    EXPECT_EQ(SoDigitos("123.456.789-09 x"), "12345678909");
    EXPECT_TRUE(MaisDeTresCaracteres(" ABCD "));
    // Seven characters with the blanks but three without them: the blanks around the text do not
    // count.
    EXPECT_FALSE(MaisDeTresCaracteres("  ABC  "));
    EXPECT_EQ(TextoAPartirDoSetimo("FRQ - ESCOLA NORTE"), "ESCOLA NORTE");
    EXPECT_EQ(TextoAPartirDoSetimo("FRQ"), "");
}

TEST(UtilitTest, Arredonda2KeepsItsSteps)
{
    // The table fixes exact results at the halves, where sign and binary storage matter: 1.235
    // gives 1.24 but -1.235 gives -1.22, and 2.005, held as a double just under the half, gives
    // 2.00.
    struct {
        double valor;
        double esperado;
    } casos[] = {{1.235, 1.24}, {1.234, 1.23}, {-1.235, -1.22}, {-1.234, -1.23}, {2.005, 2.00},
                 {10.999, 11.00}, {0.0, 0.0},  {123.456, 123.46}, {7.0, 7.0}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Arredonda2(c.valor), c.esperado) << c.valor;
}

TEST(UtilitTest, Numbers)
{
    EXPECT_DOUBLE_EQ(Percentual(1, 4), 25);
    EXPECT_DOUBLE_EQ(Percentual(1, 0), 0);
    // Set before parsing because TextoParaReal takes its separators from here; the value stays in
    // the singleton after this test.
    App::instance().numberFormat = NumberFormat{',', '.'};
    EXPECT_DOUBLE_EQ(TextoParaReal("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(TextoParaReal(" 12 "), 12);
    EXPECT_DOUBLE_EQ(TextoParaReal("1.234.567,8"), 1234567.8);
    EXPECT_THROW(TextoParaReal("1.2"), std::invalid_argument);  // a stray separator is no grouping: never 12
    EXPECT_THROW(TextoParaReal("abc"), std::invalid_argument);
    quint8 c = 0;
    AlteraBit(c, 0, true);
    AlteraBit(c, 7, true);
    // Bits count from the lowest: bit 0 is 1 and bit 7 is 128, together 0x81. Clearing bit 0 must
    // leave bit 7 alone.
    EXPECT_EQ(c, 0x81);
    AlteraBit(c, 0, false);
    EXPECT_EQ(c, 0x80);
}

TEST(UtilitTest, RadioButtonsByTag)
{
    QGroupBox g;
    QRadioButton* r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = new QRadioButton(&g);
        r[i]->setProperty("Tag", i + 1);
    }
    EXPECT_EQ(ObtemRadioMarcado(&g), -1);
    MarcaRadioPorTag(&g, 2);
    EXPECT_EQ(ObtemRadioMarcado(&g), 2);
    MarcaRadioPorTag(&g, 3);
    EXPECT_FALSE(r[1]->isChecked());
    EXPECT_EQ(ObtemRadioMarcado(&g), 3);
    // No button has tag 9, so the button checked before is cleared too and the lookup returns -1.
    MarcaRadioPorTag(&g, 9);
    EXPECT_EQ(ObtemRadioMarcado(&g), -1);
}

namespace {

// A window with three panels and a label, all owned through janela, so nothing is deleted by hand.
// The colour readers dereference the found child directly and need a name that exists.
struct Abas {
    Abas()
    {
        container = new QWidget(&janela);
        for (const char* n : {"PanAlunos", "PanTurmas", "PanNotas"}) {
            auto* p = new QFrame(container);
            p->setObjectName(n);
        }
        auto* l = new QLabel(container);
        l->setObjectName("LblTitulo");
    }
    QColor fundo(const char* n) { return container->findChild<QWidget*>(n)->palette().color(QPalette::Window); }
    QColor fonte(const char* n) { return container->findChild<QWidget*>(n)->palette().color(QPalette::WindowText); }
    QWidget janela;
    QWidget* container;
};

}  // namespace

TEST(UtilitTest, DestacaPainel)
{
    Abas a;
    const QPalette p = a.janela.palette();
    const QColor original = a.fundo("PanNotas");
    // "turmas" reaches PanTurmas: the Pan prefix is added and case is ignored. Panels in the list
    // keep their colours, and the label is not touched.
    DestacaPainel(a.container, "turmas", {"PanNotas"});
    EXPECT_EQ(a.fundo("PanTurmas"), p.color(QPalette::Highlight));
    EXPECT_EQ(a.fonte("PanTurmas"), p.color(QPalette::HighlightedText));
    EXPECT_EQ(a.fundo("PanAlunos"), p.color(QPalette::Base));
    EXPECT_EQ(a.fonte("PanAlunos"), QColor(Qt::blue));
    EXPECT_EQ(a.fundo("PanNotas"), original);
    EXPECT_EQ(a.container->findChild<QLabel*>("LblTitulo")->palette().color(QPalette::WindowText),
              p.color(QPalette::WindowText));

    // Caught by hand because the message is checked as well as the type; it must carry the full
    // name that was searched for.
    try {
        DestacaPainel(a.container, "Faltas", {});
        FAIL() << "a missing panel must be reported";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "Erro: Componente \"PanFaltas\" não existe. Chame o suporte técnico.");
    }
}

TEST(UtilitTest, DestacaPainelUnicoResetsAllButOne)
{
    ui::ScriptedPrompts prompts;
    Abas a;
    DestacaPainel(a.container, "Alunos", {});
    // Takes the whole object name, prefix included, where DestacaPainel takes only the part after
    // it.
    DestacaPainelUnico(a.container, "PanAlunos");
    EXPECT_EQ(a.fundo("PanAlunos"), a.janela.palette().color(QPalette::Highlight));
    EXPECT_EQ(a.fonte("PanTurmas"), QColor(Qt::blue));
    EXPECT_TRUE(prompts.texts().isEmpty());
}
