// An exception that escapes a screen's handler ends its operation, never the program: the event dispatch catches
// it, rolls the session's open transaction back and tells the user in Portuguese.
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>

TEST_F(CoreTest, AnExceptionEscapingAHandlerEndsTheOperationNotTheProgram)
{
    abreSessaoFilial();
    const QString naoConcluida = QStringLiteral("Ocorreu um erro inesperado. A operação não foi concluída.");
    const struct {
        const char* nome;
        std::function<void()> falha;
        QString mensagem;
    } casos[] = {
        {"unforeseen", [] { throw std::invalid_argument("not an amount: 1.020,60"); }, naoConcluida},
        {"refused by the server",
         [] { conexao().execute("DO $$ BEGIN RAISE EXCEPTION 'Saldo insuficiente.'; END $$"); },
         naoConcluida + "\n\nSaldo insuficiente."},
    };
    for (const auto& c : casos) {
        QPushButton botao(QStringLiteral("GRAVAR"));
        bool falha = true;
        int concluidas = 0;
        QObject::connect(&botao, &QPushButton::clicked, [&] {
            conexao().begin();
            conexao().execute("CREATE TEMP TABLE TbOperacaoInterrompida (Cod int)");
            if (falha)
                c.falha();
            conexao().commit();
            ++concluidas;
        });
        botao.show();
        prompts.clear();
        QTest::mouseClick(&botao, Qt::LeftButton);
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.nome;
        EXPECT_FALSE(conexao().inTransaction()) << c.nome;
        db::Query tabela(conexao(), "SELECT coalesce(to_regclass('pg_temp.TbOperacaoInterrompida')::text, '-')");
        tabela.exec();
        EXPECT_EQ(tabela.first() ? tabela.value(0).asString() : QString(), "-") << c.nome;

        // The program goes on: the same button does its work at the next click.
        falha = false;
        QTest::mouseClick(&botao, Qt::LeftButton);
        EXPECT_EQ(concluidas, 1) << c.nome;
        conexao().execute("DROP TABLE pg_temp.TbOperacaoInterrompida");
    }
}
