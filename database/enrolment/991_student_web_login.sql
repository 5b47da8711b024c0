-- The student's web-site login is sent by the synchronisation to the franchise's site in the program's scrambled
-- form of the password (text 20), the form that site checks; a verifier kept by earlier builds cannot be turned
-- back into it, so such a password is emptied and the secretary gives the student a new one (the identification
-- stays). Program users neither read nor write the two columns: only the individual record's identification
-- functions and the synchronisation's reader do, as the owner.
UPDATE dbo.TbAlunos SET sSnhAso = NULL WHERE length(sSnhAso) > 20;
ALTER TABLE dbo.TbAlunos ALTER COLUMN sSnhAso TYPE varchar(20);

REVOKE SELECT, INSERT, UPDATE ON dbo.TbAlunos FROM "Usuarios";
GRANT SELECT (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Tel_Tra, Nom_Pai, Nom_Mae, Flg_Res,
              Nom_Res, Flg_SxoRes, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Tel_RsdRes, Tel_TraRes, Num_CPFRes,
              Dat_Cri, Num_Alt, Email_Res, Email_Alu, iCodEsc, sCodSer, Dat_AtuEsc, Flg_Cob, Dsc_Cmt),
      INSERT (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Tel_Tra, Nom_Pai, Nom_Mae, Flg_Res,
              Nom_Res, Flg_SxoRes, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Tel_RsdRes, Tel_TraRes, Num_CPFRes,
              Dat_Cri, Num_Alt, Email_Res, Email_Alu, iCodEsc, sCodSer, Dat_AtuEsc, Flg_Cob, Dsc_Cmt),
      UPDATE (Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Tel_Tra, Nom_Pai, Nom_Mae, Flg_Res,
              Nom_Res, Flg_SxoRes, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Tel_RsdRes, Tel_TraRes, Num_CPFRes,
              Dat_Cri, Num_Alt, Email_Res, Email_Alu, iCodEsc, sCodSer, Dat_AtuEsc, Flg_Cob, Dsc_Cmt)
   ON dbo.TbAlunos TO "Usuarios";
