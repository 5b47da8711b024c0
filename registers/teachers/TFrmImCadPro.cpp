#include "registers/teachers/TFrmImCadPro.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"
#include "platform/ui/BarraOkCancelar.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

TFrmPICadPro::TFrmPICadPro(const QString& nomHor, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("SELEÇÃO PARA O RELATÓRIO DE PROFESSORES"));
    auto* layout = new QVBoxLayout(this);
    auto* selecao = new QGroupBox(QStringLiteral("Seleção"), this);
    selecao->setObjectName(QStringLiteral("GrbSelecao"));
    auto* laySelecao = new QVBoxLayout(selecao);
    RbtAluno = new QRadioButton(QStringLiteral("Professor selecionado"), selecao);
    RbtAluno->setObjectName(QStringLiteral("RbtAluno"));
    // The selected teacher is the initial choice. Both radio buttons have the group box as parent,
    // which makes them exclude each other; the name between them is for display only.
    RbtAluno->setChecked(true);
    auto* nome = new QLineEdit(nomHor, selecao);
    nome->setObjectName(QStringLiteral("EdtNomHor"));
    nome->setReadOnly(true);
    RbtTodos = new QRadioButton(QStringLiteral("Todos os professores"), selecao);
    RbtTodos->setObjectName(QStringLiteral("RbtTodos"));
    laySelecao->addWidget(RbtAluno);
    laySelecao->addWidget(nome);
    laySelecao->addWidget(RbtTodos);
    layout->addWidget(selecao);

    layout->addLayout(ui::barraOkCancelar(*this));
}

bool TFrmPICadPro::Todos() const { return RbtTodos->isChecked(); }

namespace {

// Full width for titles and the closing line, in the units of the band coordinates. The widest
// list fits within it: its last column starts at 115 and is 80 wide, ending at 195.
constexpr double kLargura = 195.9;

// The values run from 1 to 11 and are compared with the Lista column, so their order here must
// agree with the numbers the query delivers. No list band is tied to Professor: such a row prints
// nothing beyond the teacher's main data.
enum Lista { Professor = 1, Idiomas, Diplomas, Exterior, Niveis, Experiencia, Metodologia, Disponibilidade, Filiais, DispLV, Turmas };

// The number is captured by value because the bands keep the condition and test it during
// rendering, after this call has returned.
report::Predicate daLista(int lista)
{
    return [lista](const report::Context& c) { return c.field("Lista").toInt() == lista; };
}

// A line of caption and field pairs: {caption, field, left, caption width, field width}.
struct Par {
    const char* rotulo;
    const char* campo;
    double x, rotuloLargura, campoLargura;
};

// A field begins where its caption ends: for Nº REM at 130 with a caption width of 18, the value
// runs from 148 to 178.
void linha(report::Band& b, double y, const QList<Par>& pares)
{
    for (const Par& p : pares) {
        b.text({p.x, y, p.rotuloLargura, 5}, QString::fromUtf8(p.rotulo)).bold();
        b.field({p.x + p.rotuloLargura, y, p.campoLargura, 5}, QString::fromUtf8(p.campo));
    }
}

void titulo(report::Band& b, const QString& texto) { b.text({0, 1, kLargura, 5}, texto).bold().size(10); }

// A list's title and column captions; printed once per teacher, above the list's first entry.
report::Band& cabecalhoLista(report::Band& cabecalho, int lista, const QString& texto, const QList<QPair<double, QString>>& colunas)
{
    // The title alone needs a height of 7; column captions sit at 7 and are 5 high, hence 12. The
    // band is returned so that the caller can give it another condition, as is done for the
    // availability.
    report::Band& b = cabecalho.child(colunas.isEmpty() ? 7 : 12).printIf(daLista(lista));
    titulo(b, texto);
    for (const auto& [x, legenda] : colunas)
        b.text({x, 7, 60, 5}, legenda).bold();
    return b;
}

// A list's entry: its values D1.. at the columns given.
void detalheLista(report::Band& detalhe, int lista, const QList<double>& colunas, const QList<double>& larguras)
{
    // Columns are matched by position: the first position prints D1, the second D2. Both lists
    // need the same length, since the widths are read with the index of the positions.
    report::Band& b = detalhe.child(5).printIf(daLista(lista));
    for (int i = 0; i < colunas.size(); ++i)
        b.field({colunas.at(i), 0, larguras.at(i), 5}, QStringLiteral("D%1").arg(i + 1));
}

QString marcaDispensa(const report::Context& c, const QString& digito)
{
    // Flg_Dsp is searched for the subject's digit. A value of "02" gives "S" for Literatura and
    // Didática and "-" for Língua.
    return c.field("Flg_Dsp").toString().contains(digito) ? QStringLiteral("S") : QStringLiteral("-");
}

// The marks of a shift's horarios on one weekday: "S" for a free slot, "-" for one that is not.
QString marcasTurno(const report::Context& c, int dia, const QList<int>& horarios)
{
    // D1 holds the period text, so the days start at D2: Seg, with dia 0, reads D2 and Sab reads
    // D7. Searching for a number as text works because the slots 0 to 7 have one digit each. With
    // "035" the afternoon slots 3, 4 and 5 give "S-S".
    const QString livres = c.field(QStringLiteral("D%1").arg(dia + 2)).toString();
    QString out;
    for (int s : horarios)
        out += livres.contains(QString::number(s)) ? QStringLiteral("S") : QStringLiteral("-");
    return out;
}

report::Band& dadosPrincipais(report::Group& professor)
{
    // Each teacher starts on a new page. The address and teaching bands are chained below this one
    // as children, and this first band is returned so that Gera can attach its condition to the
    // start of the teacher.
    report::Band& dados = professor.header(62).newPage();
    dados.text({0, 0, 34, 5}, "Nome no Horário : ").bold();
    dados.field({34, 0, 80, 5}, "Nom_Hor").bold();
    dados.text({0, 7, kLargura, 5}, "DADOS PRINCIPAIS").bold().size(10);
    linha(dados, 13, {{"Nome Completo : ", "Nom_Cop", 0, 36, 90}, {"Nº REM : ", "Num_Rem", 130, 18, 30}});
    linha(dados, 19, {{"Status : ", "Status", 0, 16, 40}, {"Filial Mãe : ", "NomeMae", 60, 22, 60}, {"Letra : ", "Let", 150, 14, 20}});
    linha(dados, 25, {{"Sexo : ", "Flg_Sxo", 0, 14, 10}, {"Data de Nascimento : ", "Dat_Nas", 30, 44, 24}, {"Naturalidade : ", "Dsc_Nat", 100, 26, 60}});
    linha(dados, 31, {{"Nacionalidade : ", "Dsc_Nac", 0, 28, 40}});
    dados.text({80, 31, 34, 5}, "CTPS Nº / Série : ").bold();
    dados.expr({114, 31, 40, 5}, [](const report::Context& c) { return c.text("CTPS") + " / " + c.text("Ser_CTPS"); });
    linha(dados, 37, {{"Estado Civil : ", "Est_Civ", 0, 26, 60}, {"Filhos : ", "Num_Fih", 100, 16, 10}});
    linha(dados, 43, {{"Meios de transporte : ", "Dsc_MeiTrp", 0, 44, 60}});
    linha(dados, 49, {{"Escolaridade Completada : ", "Esc_Cop", 0, 54, 30}, {"Nº Reg. MEC : ", "Num_RegMEC", 100, 26, 60}});

    report::Band& endereco = dados.child(32);
    titulo(endereco, "ENDEREÇO");
    linha(endereco, 7, {{"Endereço : ", "End_Pro", 0, 20, 120}});
    linha(endereco, 13, {{"Bairro : ", "Bai_Pro", 0, 16, 50}, {"Cidade : ", "Cid_Pro", 70, 16, 50}});
    linha(endereco, 19, {{"CEP : ", "CEP", 0, 12, 30}, {"UF : ", "Cod_UF", 70, 10, 10}});
    linha(endereco, 25, {{"Telefones : ", "Tel", 0, 22, 100}});

    report::Band& ensino = endereco.child(44);
    titulo(ensino, "ENSINO");
    ensino.text({0, 7, 36, 5}, "Nota TOEFL / Ano : ").bold();
    ensino.expr({36, 7, 60, 5}, [](const report::Context& c) { return c.text("Not_TOEFL") + " / " + c.text("Ano_TOEFL"); });
    ensino.text({0, 13, 120, 5}, "Médias Finais do QV2 :   Média     Dispensado").bold();
    const QList<std::tuple<const char*, const char*, const char*>> materias = {
        {"Literatura : ", "Not_Lit", "0"}, {"Língua : ", "Not_Lng", "1"}, {"Didática : ", "Not_Did", "2"}};
    // The three subjects take the lines at 19, 24 and 29, and the last ends at 34, just above the
    // line placed at 36. Another subject would need that line moved and the band made higher.
    double y = 19;
    for (const auto& [rotulo, campo, digito] : materias) {
        ensino.text({10, y, 30, 5}, QString::fromUtf8(rotulo)).bold();
        ensino.field({40, y, 16, 5}, QString::fromUtf8(campo), "0.00");
        const QString d = QString::fromUtf8(digito);
        ensino.expr({64, y, 10, 5}, [d](const report::Context& c) { return marcaDispensa(c, d); });
        y += 5;
    }
    linha(ensino, 36, {{"Conclusão : ", "Ano_MesClu", 0, 22, 20}, {"Média : ", "Med_QV2", 60, 16, 20}});
    ensino.line({0, 42.5, kLargura, 0});
    return dados;
}

}  // namespace

report::PageModel TFrmImCadPro::Gera(int codPro, const QString& numPer)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório do Cadastro de Professores - FrmImCadPro");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("PROFESSORES DO GRUPO"), QStringLiteral(" PELX "), true}.adiciona(rpt);

    // The teacher whose availability title printed: his branches of interest go under it, another's under
    // a title of their own.
    auto disponibilidadeDe = std::make_shared<QVariant>();
    // The condition is always true and serves for its side effect: it clears the mark before the
    // teacher's lists begin.
    dadosPrincipais(rpt.group("Cod_Pro")).printIf([disponibilidadeDe](const report::Context&) {
        *disponibilidadeDe = QVariant();
        return true;
    });

    // One group per list of the teacher: its header is the list's title, printed once.
    report::Band& cabecalho = rpt.group("Lista").header(0);
    cabecalhoLista(cabecalho, Idiomas, "Idiomas", {});
    cabecalhoLista(cabecalho, Diplomas, "Diplomas", {});
    cabecalhoLista(cabecalho, Exterior, "PERMANÊNCIA / CURSOS NO EXTERIOR POR MAIS DE 40 DIAS",
                   {{0, "País"}, {60, "Duração"}, {95, "Ano"}, {115, "Certificado"}});
    cabecalhoLista(cabecalho, Niveis, "NÍVEIS ENSINADOS", {{0, "Período"}, {30, "Nível"}});
    cabecalhoLista(cabecalho, Experiencia, "EXPERIÊNCIA PROFISSIONAL", {{0, "Empresa"}, {80, "Função"}, {140, "Início"}, {168, "Fim"}});
    cabecalhoLista(cabecalho, Metodologia, "CURSOS DE METODOLOGIA", {{0, "Curso"}, {80, "Nível"}, {160, "Data"}});
    // The condition from cabecalhoLista gives way to one that also records the teacher, which is
    // why the list number is tested again here.
    cabecalhoLista(cabecalho, Disponibilidade, "DISPONIBILIDADE - CURSOS REGULARES", {})
        .printIf([disponibilidadeDe](const report::Context& c) {
            if (c.field("Lista").toInt() != Disponibilidade)
                return false;
            *disponibilidadeDe = c.field("Cod_Pro");
            return true;
        });
    // Added before the title of Filiais so that it prints above it. A teacher with rows in lists 8
    // and 9 gets the availability title at 8 and skips this one; with rows only in 9, this one
    // supplies it. That works because list 8 comes before list 9.
    report::Band& semDisponibilidade = cabecalho.child(7).printIf([disponibilidadeDe](const report::Context& c) {
        return c.field("Lista").toInt() == Filiais && *disponibilidadeDe != c.field("Cod_Pro");
    });
    titulo(semDisponibilidade, "DISPONIBILIDADE - CURSOS REGULARES");
    cabecalhoLista(cabecalho, Filiais, "Filiais de Interesse", {});
    cabecalhoLista(cabecalho, DispLV, "DISPONIBILIDADE - CURSOS LIRVANE", {{0, "Dia da Semana"}, {40, "Hora Inicial"}, {70, "Hora Final"}});
    cabecalhoLista(cabecalho, Turmas, "TURMAS POR PROFESSOR", {{0, "Turma"}, {40, "Início"}, {60, "Fim"}, {80, "Nº Sala"}});

    report::Band& detalhe = rpt.detail(0);
    detalheLista(detalhe, Idiomas, {4}, {80});
    detalheLista(detalhe, Diplomas, {4}, {120});
    detalheLista(detalhe, Exterior, {0, 60, 95, 115}, {58, 33, 18, 80});
    detalheLista(detalhe, Niveis, {0, 30}, {28, 60});
    detalheLista(detalhe, Experiencia, {0, 80, 140, 168}, {78, 58, 26, 26});
    detalheLista(detalhe, Metodologia, {0, 80, 160}, {78, 78, 26});
    detalheLista(detalhe, DispLV, {0, 40, 70}, {38, 28, 28});
    detalheLista(detalhe, Turmas, {0, 40, 60, 80}, {38, 18, 18, 20});

    // Branches and availability have bands of their own because detalheLista prints one field per
    // column, while these join two values or lay out a table.
    report::Band& filial = detalhe.child(5).printIf(daLista(Filiais));
    filial.expr({4, 0, 120, 5}, [](const report::Context& c) { return c.text("D1") + " - " + c.text("D2"); });

    // The height follows from the last shift line, which starts at 17 + 3 * 4 = 29 and is 5 high,
    // giving 34.
    report::Band& disp = detalhe.child(34).printIf(daLista(Disponibilidade));
    disp.text({0, 0, 62, 5}, "Período de Licença Maternidade : ").bold();
    disp.expr({62, 0, 60, 5}, [](const report::Context& c) { return c.text("D8") + " / " + c.text("D9"); });
    disp.text({0, 6, 80, 5}, "Disponibilidade para Turmas no Período : ").bold();
    disp.field({80, 6, 30, 5}, "D1");
    disp.text({0, 12, 40, 5}, "Turno :").bold();
    const QStringList dias = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    // Day columns are 18 apart, from Seg at 40 to Sab at 130; the marks below use the same
    // formula, so both must change together.
    for (int d = 0; d < dias.size(); ++d)
        disp.text({40 + d * 18.0, 12, 16, 5}, dias.at(d)).bold();
    // The slots 0 to 7 are divided among the four shifts without overlap. A cell shows one mark
    // per slot, so Tarde prints three characters and Hora do Almoço one.
    const QList<QPair<QString, QList<int>>> turnos = {
        {"Manhã : ", {0, 1}}, {"Hora do Almoço : ", {2}}, {"Tarde : ", {3, 4, 5}}, {"Noite : ", {6, 7}}};
    double y = 17;
    for (const auto& [nome, horarios] : turnos) {
        disp.text({0, y, 40, 5}, nome).bold();
        for (int d = 0; d < dias.size(); ++d)
            disp.expr({40 + d * 18.0, y, 16, 5}, [d, horarios](const report::Context& c) { return marcasTurno(c, d, horarios); });
        y += 4;
    }

    // The result is held in a local because the source is built on it and reads it while the pages
    // are rendered.
    const auto professores = TDmRelCadastros::QryProfessores(codPro, numPer);
    report::QuerySource fonte(*professores);
    return rpt.render(fonte);
}
