/*
 * Runs the program's read queries over one borrowed connection, which must outlive this object.
 * The grid's search reuses a single long-lived dataset, while the print queries are created afresh
 * and handed to the caller, so printing does not move the grid's cursor. Look-up lists are read
 * whole into memory through one shared helper.
 */
#include "labels/TDm.h"

#include "platform/db/Query.h"

namespace {

// The query comes back already executed and belongs to the caller. It still uses the connection,
// so it must not outlive it.
std::unique_ptr<db::Query> consulta(db::Connection& conexao, const Consulta& c)
{
    auto q = std::make_unique<db::Query>(conexao, c.sql);
    for (const auto& [nome, valor] : c.parametros)
        q->bind(nome, valor);
    q->exec();
    return q;
}

}  // namespace

// The dataset starts without a statement so that the grid's model can be attached before the first
// search.
TDm::TDm(db::Connection& conexao, QObject* parent)
    : QObject(parent), conexao_(conexao), QyAlunos_(std::make_unique<db::QueryDataSet>(conexao, QString()))
{
    QyAlunos_->setObjectName("QyAlunos");
}

TDm::~TDm() = default;

std::vector<TDm::Item> TDm::lista(const QString& sql, const QString& periodo)
{
    db::Query q(conexao_, sql);
    // A null period means the statement has no :Num_Per. An empty but non-null text is still
    // bound, so the test must stay isNull and not isEmpty.
    if (!periodo.isNull())
        q.bind("Num_Per", periodo);
    q.exec();
    std::vector<Item> itens;
    const int colunas = q.record().count();
    while (q.next()) {
        // Column 0 is the text shown; the others are kept in SELECT order, and callers read them
        // by position. Reordering a look-up's columns therefore changes what a choice means.
        Item item{q.value(0).asString().trimmed(), {}};
        for (int i = 1; i < colunas; ++i)
            item.valores << q.value(i).variant();
        itens.push_back(std::move(item));
    }
    return itens;
}

std::vector<TDm::Item> TDm::Idiomas()
{
    return lista("SELECT Dsc_Idi, Cod_Idi FROM TbIdiomas ORDER BY Dsc_Idi, Cod_Idi");
}

std::vector<TDm::Item> TDm::Cursos()
{
    return lista("SELECT Dsc_Cur, Cod_Cur FROM TbCursos ORDER BY Dsc_Cur, Cod_Cur");
}

std::vector<TDm::Item> TDm::Niveis()
{
    return lista("SELECT Sgl_Niv, Cod_Cur, Num_Niv FROM TbNiveis ORDER BY Sgl_Niv, Cod_Cur, Num_Niv");
}

std::vector<TDm::Item> TDm::Turmas(const QString& periodo)
{
    // RTRIM drops any padding before the number is joined on: level "B1 " with class 3 shows as
    // "B1.3".
    return lista("SELECT RTRIM(N.Sgl_Niv) || '.' || T.Num_Tur AS Cod_Tur, T.Cod_Cur, T.Num_Niv, T.Num_Tur\n"
                 "FROM   TbTurmas T\n"
                 "JOIN   TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv\n"
                 "WHERE  T.Num_Per = :Num_Per\n"
                 "AND    T.Dat_Can IS NULL\n"
                 "ORDER BY N.Ord_Seq, T.Cod_Cur, T.Num_Niv, T.Num_Tur",
                 periodo);
}

void TDm::Pesquisa(const CriteriosPesquisa& criterios)
{
    const Consulta c = PesquisaAlunos(criterios, OrdemAlunos::Nome);
    QyAlunos_->close();
    QyAlunos_->setSql(c.sql);
    for (const auto& [nome, valor] : c.parametros)
        QyAlunos_->bind(nome, valor);
    QyAlunos_->open();
}

std::unique_ptr<db::Query> TDm::AlunosOrdenados(const CriteriosPesquisa& criterios, OrdemAlunos ordem)
{
    return consulta(conexao_, PesquisaAlunos(criterios, ordem));
}

// The criteria must hold a class, since turma is dereferenced here without a test; the labels
// dialog checks it before calling.
std::unique_ptr<db::Query> TDm::EtiqCard(const CriteriosPesquisa& criterios, const std::optional<QStringList>& alunos)
{
    Consulta c;
    c.sql = "SELECT M.Num_Per, M.Cod_Alu, A.Nom_Alu, RTRIM(N.Sgl_Niv) || '.' || M.Num_Tur AS Turma\n"
            "FROM   TbMatricula M\n"
            "JOIN   TbAlunos A ON A.Cod_Alu = M.Cod_Alu\n"
            "JOIN   TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv\n"
            "WHERE  M.Sgl_Uni = :Sgl_Uni\n"
            "AND    M.Num_Per = :Num_Per\n"
            "AND    M.Cod_Cur = :Cod_Cur\n"
            "AND    M.Num_Niv = :Num_Niv\n"
            "AND    M.Num_Tur = :Num_Tur\n"
            "AND    M.Flg_Mat = ANY (CAST(:Situacoes AS varchar[]))\n"
            "AND    M.Via_HE = 'N'\n";
    // One array parameter carries all the codes of the situation: "MP" is sent as both MP and MD.
    c.parametros = {{"Sgl_Uni", criterios.Sgl_Uni},
                    {"Num_Per", criterios.periodo},
                    {"Cod_Cur", criterios.turma->Cod_Cur},
                    {"Num_Niv", criterios.turma->Num_Niv},
                    {"Num_Tur", criterios.turma->Num_Tur},
                    {"Situacoes", ListaParaArray(SituacoesDaPesquisa(criterios.situacao))}};
    // Absent and empty differ: without a list no condition is added and the whole class comes,
    // while an empty list matches no student.
    if (alunos) {
        c.sql += "AND    M.Cod_Alu = ANY (CAST(:Alunos AS integer[]))\n";
        c.parametros.append({"Alunos", ListaParaArray(*alunos)});
    }
    c.sql += "ORDER BY A.Nom_Alu, M.Cod_Alu";
    return consulta(conexao_, c);
}

QString TDm::TelefoneFilial()
{
    // The branch is taken from TbParametros, not from the session or the search's criteria.
    db::Query q(conexao_, "SELECT F.Tel FROM TbUnidades F WHERE F.Sgl_Uni = (SELECT Sgl_Uni FROM TbParametros LIMIT 1)");
    q.exec();
    return q.first() ? q.value(0).asString().trimmed() : QString();
}

QString TDm::Validade(const QString& periodo)
{
    db::Query q(conexao_, "SELECT CAST(date_part('month', Dat_UltAul) AS integer) AS Mes,\n"
                          "       CAST(date_part('year', Dat_UltAul) AS integer) AS Ano\n"
                          "FROM   TbPeriodos\n"
                          "WHERE  Num_Per = :Num_Per");
    q.bind("Num_Per", periodo).exec();
    if (!q.first())
        return {};
    // A last lesson on 5 July 2024 gives "7/2024".
    return QString::number(q.value(0).asInt()) + "/" + QString::number(q.value(1).asInt());
}
