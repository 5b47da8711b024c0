/*
 * Fills a test database with one branch and its courses, then works the label window through its
 * own widgets. SetUp writes the reference rows and the session, and a test adds its students and
 * enrolments with aluno and matricula. pesquisa, codigos and contagem reach the window through
 * tela, which keeps it in principal until TearDown, so criteria and results carry over from one
 * call to the next.
 */
#include "tests/labels/SirnelFixture.h"

#include "core/session/App.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void SirnelTest::SetUp()
{
    CoreTest::SetUp();
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, UF, Tel) VALUES ('CTR', 'UNIDADE CENTRO', 'RJ', '(21) 3333-4444')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran) VALUES ('CTR', '2004/2', 'G')");
    // Periods of four months: t = 1 runs from 1 January to 15 March, t = 2 from 1 May to 15 July,
    // t = 3 from 1 September to 15 November.
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) "
        "SELECT a || '/' || t, make_date(a, t * 4 - 3, 1), make_date(a, t * 4 - 1, 15) "
        "FROM generate_series(2003, 2005) a, generate_series(1, 3) t");
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
        "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1), (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2)");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
        "(1, 1, 1, 'L1', 'A', 'ADU1', 'S'), (1, 2, 2, 'L2', 'A', 'ADU2', 'S'), (2, 1, 3, 'E1', 'A', 'ESP1', 'S')");
    // Comes after TbNiveis, whose rows it multiplies: 12 periods x 3 levels x 2 classes = 72 rows.
    // The classes start in 2002, a year before the first period inserted above.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) "
        "SELECT a || '/' || t, n.Cod_Cur, n.Num_Niv, c, '24', 100, 'CTR', 'RJ' "
        "FROM generate_series(2002, 2005) a, generate_series(1, 3) t, TbNiveis n, generate_series(1, 2) c");
    const QString usuario = criaUsuario("SIRNEL", "SENHA12", {"MitSirnel"});
    entraComo(usuario);
    App::instance().session().Num_PerAtu = "2004/2";
}

void SirnelTest::TearDown()
{
    // The window works on the application's session and connection, so it goes before the base
    // class tears down.
    principal.reset();
    CoreTest::TearDown();
}

void SirnelTest::aluno(int codigo, const QString& nome, const QString& flgRes, const QString& nascimento,
                       const QString& pai, const QString& mae, const QString& responsavel)
{
    // A null text, the default, becomes SQL NULL; an empty but non-null one becomes ''.
    auto texto = [](const QString& t) { return t.isNull() ? QString("NULL") : "'" + t + "'"; };
    // The first arg fills each %1, so code 7 gives 'RUA 7' and '20000-7'; the second fills %2 to
    // %7 in one pass, with the birth date before flgRes.
    sql(QString("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Res, Nom_Pai, Nom_Mae, "
                "Nom_Res, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res) VALUES (%1, '%2', 'F', %3, 'CTR', '%4', %5, %6, "
                "%7, 'RUA %1', 'BAIRRO %1', 'CIDADE', 'RJ', '20000-%1')")
            .arg(codigo)
            .arg(nome, nascimento, flgRes, texto(pai), texto(mae), texto(responsavel)));
}

void SirnelTest::matricula(const QString& periodo, int curso, int nivel, int turma, int aluno, const QString& situacao,
                           const QString& viaHE, const QString& filial)
{
    sql(QString("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat, Via_HE, Sgl_Uni) "
                "VALUES ('%1', %2, %3, %4, %5, '%6', '%7', '%8')")
            .arg(periodo)
            .arg(curso)
            .arg(nivel)
            .arg(turma)
            .arg(aluno)
            .arg(situacao, viaHE, filial));
}

TFmMain& SirnelTest::tela()
{
    if (!principal) {
        principal = std::make_unique<TFmMain>(App::instance().session(), App::instance().DtbRADEZE());
        principal->Prepara();
    }
    return *principal;
}

void SirnelTest::pesquisa(const QString& situacao, const QString& periodo, const QString& idade, const QString& idioma,
                          const QString& curso, const QString& nivel, const QString& turma)
{
    TFmMain& w = tela();
    w.findChild<QRadioButton*>("RbFlgMat" + situacao)->setChecked(true);
    auto* periodos = w.findChild<QComboBox*>("CbxPeriodo");
    // The list's items start with a blank. A period not found gives -1, which the assertion
    // reports.
    periodos->setCurrentIndex(periodos->findText(" " + periodo));
    ASSERT_GE(periodos->currentIndex(), 0) << periodo.toStdString();
    w.findChild<QLineEdit*>("MedIdade")->setText(idade);
    const std::pair<const char*, QString> listas[] = {
        {"DbcIdi", idioma}, {"DbcCur", curso}, {"DbcNiv", nivel}, {"DblcTur", turma}};
    // Each text is looked up only after the choices before it are set, so a list that depends on
    // them is searched as it then stands.
    for (const auto& [nome, texto] : listas) {
        auto* lista = w.findChild<QComboBox*>(nome);
        lista->setCurrentIndex(texto.isEmpty() ? -1 : lista->findText(texto));
        ASSERT_TRUE(texto.isEmpty() || lista->currentIndex() >= 0) << nome << " " << texto.toStdString();
    }
    w.findChild<QPushButton*>("BbtPesq")->click();
}

QList<int> SirnelTest::codigos()
{
    QList<int> r;
    db::QueryDataSet& q = tela().Dm().QyAlunos();
    // Moves the window's own cursor and leaves it past the last row.
    for (q.first(); !q.eof(); q.next())
        r << q.value("Cod_Alu").toInt();
    return r;
}

QString SirnelTest::contagem() { return tela().findChild<QLabel*>("LbRecCount")->text(); }

QList<QStringList> SirnelTest::textosDasEtiquetas(const report::PageModel& m)
{
    QList<QStringList> paginas;
    for (const report::Page& p : m.pages)
        paginas << p.texts(report::BandKind::Detail);
    return paginas;
}

QStringList SirnelTest::junto(const QStringList& textos, const QString& marcador, int deslocamento)
{
    QStringList r;
    // value() gives an empty text outside the list, so each marker yields one entry: {"A", "x",
    // "B", "A", "y"} with marker "A" gives {"x", "y"}, and with -1 {"", "B"}.
    for (qsizetype i = 0; i < textos.size(); ++i)
        if (textos.at(i) == marcador)
            r << textos.value(i + deslocamento);
    return r;
}
