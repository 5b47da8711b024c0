#pragma once

#include "core/session/ScreenRegistry.h"
#include "platform/db/Senha.h"
#include "tests/classes/GradesFixture.h"

#include <QDialog>
#include <future>

// Class ADU1 number 1 of 2026/1 on Mondays and Wednesdays (days "24") with ANA, BETO and CAIO enrolled ("MP") and
// DORA locked ("MT"); 2026-03-02 is a Monday.
class DiarioTest : public GradesTest {
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        for (int aluno = 1; aluno <= 4; ++aluno)
            matricula(aluno, 1, 1);
        sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 4");
    }

    // A statement's first value on the connection, or "erro: " and the server's message.
    static QString resultado(db::Connection& c, const QString& sqlText)
    {
        try {
            return c.execParams(sqlText, {}).value(0).toString();
        } catch (const db::DbError& e) {
            return QStringLiteral("erro: ") + e.message();
        }
    }

    // Posts a day of the class: its lesson count and the absences as students and lesson numbers ("{1,2}").
    static QString lanca(db::Connection& c, const QString& data, int aulas, const QString& alunos = "{}",
                         const QString& numeros = "{}")
    {
        return resultado(c, QStringLiteral("SELECT SpLancaPresencas('2026/1', 1, 1, 1, '%1', %2, '%3', '%4')")
                                .arg(data)
                                .arg(aulas)
                                .arg(alunos, numeros));
    }

    // The same statement on a second workstation, connected as the user, while the test holds its transaction.
    std::future<QString> outraEstacao(const QString& usuario, const QString& sqlText)
    {
        const db::ConnectParams params = database->as(usuario, CodificaSenha("SENHA12"));
        return std::async(std::launch::async, [params, sqlText] {
            db::Connection c(QStringLiteral("outra_estacao"));
            c.open(params);
            const QString r = resultado(c, sqlText);
            c.close();
            return r;
        });
    }

    // Stand-ins for the student's record and school history of the enrolment area, which this suite does not
    // link: each opening is noted in `abertas` as "screen property=value ...", and the record hands back
    // `nomeDaFI` (when set) as a stored record does.
    void registraTelasDoAluno()
    {
        for (const QString& tela : {QStringLiteral("TFrmFI"), QStringLiteral("TFrmHE")})
            ScreenRegistry::instance().add(tela, OpenMode::Modal, [tela](QWidget* pai) -> QWidget* {
                auto* d = new QDialog(pai);
                d->setObjectName(tela);
                return d;
            });
        prompts.onDialog([this](QDialog& d) {
            QStringList p{d.objectName()};
            for (const QByteArray& nome : d.dynamicPropertyNames())
                p << QString::fromUtf8(nome) + '=' + d.property(nome.constData()).toString();
            abertas << p.join(' ');
            if (d.objectName() == "TFrmFI" && !nomeDaFI.isEmpty())
                d.setProperty("NomAluno", nomeDaFI);
            return int(QDialog::Accepted);
        });
    }
    QStringList abertas;
    QString nomeDaFI;

    // Num_Fal and Num_FalCos of each student, in order.
    QString contagens() { return linhas("SELECT Cod_Alu, Num_Fal, Num_FalCos FROM TbMatricula ORDER BY Cod_Alu"); }
};
