#pragma once

#include "labels/PesquisaAlunos.h"
#include "platform/db/DataSet.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {
class Connection;
class Query;
}  // namespace db

// Sirnel's data: the student search, the look-up lists of the criteria and the card labels' queries, all on
// the user's connection. It only reads.
class TDm : public QObject {
    Q_OBJECT

public:
    explicit TDm(db::Connection& conexao, QObject* parent = nullptr);
    ~TDm() override;

    // One entry of a look-up list: the text shown and the values its choice stands for.
    struct Item {
        QString texto;
        QVariantList valores;
    };
    // TbIdiomas (Cod_Idi), TbCursos (Cod_Cur), TbNiveis (Cod_Cur, Num_Niv), each in the order it is shown.
    std::vector<Item> Idiomas();
    std::vector<Item> Cursos();
    std::vector<Item> Niveis();
    // QryPesqTur: the classes of the period (stored form) not cancelled, shown as Cod_Tur (Cod_Cur, Num_Niv,
    // Num_Tur), by the levels' sequence.
    std::vector<Item> Turmas(const QString& periodo);

    // QyAlunos: the grid's search, by name.
    db::QueryDataSet& QyAlunos() { return *QyAlunos_; }
    void Pesquisa(const CriteriosPesquisa& criterios);
    // The same search, run apart in the order the print asks for.
    std::unique_ptr<db::Query> AlunosOrdenados(const CriteriosPesquisa& criterios, OrdemAlunos ordem);

    // QryEtiqCard: the enrolments of the class of the search in its situations, by name; with `alunos`, only
    // those students (none: no row).
    std::unique_ptr<db::Query> EtiqCard(const CriteriosPesquisa& criterios, const std::optional<QStringList>& alunos);
    // QryFil: the branch's telephone.
    QString TelefoneFilial();
    // QryValidade: "month/year" of the period's last lesson, the month without a leading zero; empty when the
    // period is not registered.
    QString Validade(const QString& periodo);

private:
    std::vector<Item> lista(const QString& sql, const QString& periodo = {});

    db::Connection& conexao_;
    std::unique_ptr<db::QueryDataSet> QyAlunos_;
};
