/*
 * Turns a branch filled by GeradorFilial::gera into one with instalments ready for bank
 * collection, by running a fixed list of statements on the caller's connection. The order matters:
 * the group exists before its rights and its user, and the enrolments become 'MP' before the
 * instalments are chosen through them.
 */
#include "bench/FilialCobranca.h"

#include "platform/db/Connection.h"

// Works once per login and database, since the role and the rows numbered 50 must not exist yet.
void PreparaFilialCobranca(db::Connection& c, const QString& usuario, const QString& senha, const QString& pasta,
                           int titulos, const QStringList& direitos)
{
    c.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(usuario, senha));
    // The rights are matched by Nom_Obj, so a name not in TbFuncoes adds nothing and raises no
    // error. `titulos` is a ceiling: with fewer eligible instalments, fewer are changed. The due
    // date is 1 January 2030 plus n % 31 days, so n = 1 falls on the 2nd, 30 on the 31st and 31 on
    // the 1st again.
    const QStringList sql = {
        QStringLiteral("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (50, 'REMESSA', 'N')"),
        QStringLiteral("INSERT INTO TbAcessos (Cod_Grp, Cod_Fun) SELECT 50, Cod_Fun FROM TbFuncoes WHERE Nom_Obj IN ('%1')")
            .arg(direitos.join("', '")),
        QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) VALUES (50, 50, '%1', 'x', 'A')")
            .arg(usuario),
        "UPDATE TbUnidades SET CodEmpBco = '4321', AgCobBco = '1234', CntCobBco = '56789', DigCobBco = '0', CartCobBco = '9'",
        QStringLiteral("UPDATE TbParametros SET TaxBcoCob = 2.50, PathArqCobRem = '%1/', PathArqCobRet = '%1/'").arg(pasta),
        "UPDATE TbAlunos SET End_Res = 'RUA ' || Cod_Alu, Bai_Res = 'CENTRO', Cid_Res = 'RIO DE JANEIRO', "
        "CEP_Res = '20000-000', Flg_Cob = 'S'",
        "UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Num_Per IN ('2024/2', '2024/3') AND Flg_Mat <> 'MP'",
        "UPDATE TbMatricula SET Flg_FF = 'A', Via_HE = 'N', Sgl_Uni = 'CTR' WHERE Flg_Mat = 'MP'",
        QStringLiteral("UPDATE TbFF f SET Dat_Ven = DATE '2030-01-01' + (e.n % 31)::integer, Flg_TarCob = 'S' "
                       "FROM (SELECT f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par, "
                       "             row_number() OVER (ORDER BY f.Num_Per DESC, f.Cod_Alu, f.Num_Par) AS n "
                       "        FROM TbFF f JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur "
                       "         AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu "
                       "       WHERE f.Cod_Bxa IS NULL AND f.CodSeqRem IS NULL AND f.Num_Par <> 1 "
                       "         AND coalesce(f.Per_Des, 0) < 100 AND m.Flg_Mat = 'MP' AND f.Num_Per <> '9999/9') e "
                       "WHERE e.n <= %1 AND f.Num_Per = e.Num_Per AND f.Cod_Alu = e.Cod_Alu AND f.Cod_Cur = e.Cod_Cur "
                       "AND f.Num_Niv = e.Num_Niv AND f.Num_Tur = e.Num_Tur AND f.Pla_Pgto = e.Pla_Pgto "
                       "AND f.Num_Par = e.Num_Par")
            .arg(titulos),
        "ANALYZE",
    };
    for (const QString& s : sql)
        c.execute(s);
}
