#pragma once

#include <QString>

// What the whole program reads of the logged user and the branch: filled by the login and reloaded when the
// parameter row changes. The login form is the one instance of it.
struct SessionState {
    QString Flg_Sit;
    bool LoginOk = false;
    int Cod_Usu = 0;
    int Cod_BxaIse = 0;
    int Cod_Grp = 0;
    int Num_MaxIteSerSai = 0;
    int Num_MaxItePrdSai = 0;
    int Num_ParVndPrz = 0;
    QString RegEspecial;
    int QtdTentativas = 0;
    double Des_Cjt = 0;
    double Acr_VndPrz = 0;
    double Des_Par = 0;
    double TaxBcoCob = 0;
    QString Num_PerAtu;
    QString Sgl_Uni;
    QString Nom_Ope;
    QString Flg_OpcCurAdu;
    QString sNumPerLV;
    QString Flg_Fch;
    QString Flg_ExeEsc;
    QString Flg_Etq;
    QString Flg_DesPar;
    QString Flg_SoFI;
    QString Flg_EtqCxa;
    QString Flg_GrpAdm;
    QString Flg_ImpNomECF;
    int Cod_UsuGer = 0;
    int Cod_UsuSec = 0;
    int Cod_UsuPrp = 0;
    QString Snh_SA;
    QString Cod_Cnt;
    QString Cod_Emp;
    QString Flg_ImpNF;
    QString Flg_GruFran;
    QString Flg_ECF;
    double nNumVrs = 0;
    QString Cod_IcmsECf;
    QString Cod_IssECf;
    QString Msg_ECf;
    double Alq_Iss = 0;
    double Alq_ICMSCtb = 0;
    // The logged user's name as typed (blanks turned into "_").
    QString Nom_Usu;
};
