#pragma once

// March 2005 with base day 20: base period 21/02 to 20/03, payments filed as 3/2005, staff rows and discounts
// as 2/2005. Teachers 10 ("R10"/"Q10"), 11 ("R11"/"Q11") and 12 (no REM); classes of 2005/1, level "B1":
//   1 Mon/Wed 90 min, since 01/02, paid in February ("PC"), no class on Monday 07/03;
//   2 Tue/Thu 60 min less a 10 min interval, since 10/02, not in February's IFOP;
//   3 Saturdays 120 min, from 05/03;  4 without students;  5 cancelled on 15/02, paid "I" in February.
// Teacher 10 was promoted to "A" and then "B". Employees "F1" (FABIO: 08-12 and 13-18, Saturdays 08-12) and
// "F2" (GINA, no schedule).
inline const char* const kMesIFOP = R"(
INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'ING', 'INGLES', 'A', 'R');
INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 1, 1, 'L', 'A', 'B1');
INSERT INTO TbProfessor (Cod_Pro, Num_Rem, Num_RemQUIB, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES
 (10, 'R10', 'Q10', 'ANA TITULAR', 'ANA', 'A', 'F', 'R', 'C', 'RJ', '1'),
 (11, 'R11', 'Q11', 'BETO SUBSTITUTO', 'BETO', 'A', 'M', 'R', 'C', 'RJ', '1'),
 (12, NULL, NULL, 'CAIO SEM REM', 'CAIO', 'A', 'M', 'R', 'C', 'RJ', '1');
INSERT INTO TbPromoProf (Dat_Prm, Let, Cod_Pro) VALUES ('2004-01-01', 'A', 10), ('2005-01-01', 'B', 10);
INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2005/1', '2005-01-10', '2005-06-30');
INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2005/1', '2005-03-07');
INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro, Num_MaxVag, Num_VagDsp, Hor_Ini, Hor_Fim, Num_Itv,
                      Flg_DiaAul, Dat_PriAul, Dat_UltAul, Dat_Can) VALUES
 ('2005/1', 1, 1, 1, 10, 10, 10, '08:00', '09:30', NULL, '24', '2005-02-01', '2005-06-30', NULL),
 ('2005/1', 1, 1, 2, 11, 10, 10, '19:00', '20:00', 10, '35', '2005-02-10', '2005-06-30', NULL),
 ('2005/1', 1, 1, 3, 10, 10, 10, '10:00', '12:00', 0, '7', '2005-03-05', '2005-06-30', NULL),
 ('2005/1', 1, 1, 4, 11, 10, 10, '14:00', '15:00', 0, '24', '2005-02-01', '2005-06-30', NULL),
 ('2005/1', 1, 1, 5, 10, 10, 10, '14:00', '15:00', 0, '24', '2005-01-10', '2005-06-30', '2005-02-15');
INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat) VALUES
 ('2005/1', 1, 1, 1, 1, 'MP'), ('2005/1', 1, 1, 2, 2, 'MD'), ('2005/1', 1, 1, 3, 3, 'MP'), ('2005/1', 1, 1, 4, 4, 'PM');
UPDATE TbTurmas SET Num_VagDsp = Num_MaxVag - CASE Num_Tur WHEN 1 THEN 3 WHEN 2 THEN 2 WHEN 3 THEN 1 ELSE 0 END;
INSERT INTO TbIFOPProfPag (Num_Per, Cod_Cnt, Ano, Mes, Num_REM, Cod_Cur, Num_Niv, Num_Tur, Tip_Cur, Tip_Rmn, Dur_Tot) VALUES
 ('2005/1', '123', 2005, 2, 'R10', 1, 1, 1, '1', 'PC', 720),
 ('2005/1', '123', 2005, 2, 'R10', 1, 1, 5, '1', 'I', 360);
INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) VALUES
 ('2005/1', 1, 1, 1, '2005-03-01', 11, 'S'), ('2005/1', 1, 1, 1, '2005-03-02', 11, 'S'),
 ('2005/1', 1, 1, 1, '2005-03-03', 11, 'N'), ('2005/1', 1, 1, 1, '2005-02-15', 11, 'S');
INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Qde_Min, Flg_TipFal, Flg_Abo, Cod_ProSbs, Flg_TipSbs) VALUES
 (10, '2005/1', 1, 1, 1, '2005-03-02', 15, NULL, NULL, NULL, NULL),
 (10, '2005/1', 1, 1, 1, '2005-03-09', 0, 'I', 'D', 11, 'CB'),
 (10, '2005/1', 1, 1, 1, '2005-02-23', 30, 'P', 'A', 12, 'SB'),
 (10, '2005/1', 1, 1, 1, '2005-02-21', NULL, 'I', 'A', NULL, NULL),
 (10, '2005/1', 1, 1, 1, '2005-03-21', 0, 'I', 'D', 11, 'CB');
INSERT INTO TbFuncionarios (Num_REM, Nom_Func, Hor_Ini1Exp, Hor_Fim1Exp, Hor_Ini2Exp, Hor_Fim2Exp, Hor_Ini1ExpSab, Hor_Fim1ExpSab) VALUES
 ('F1', 'FABIO', '1900-01-01 08:00', '1900-01-01 12:00', '1900-01-01 13:00', '1900-01-01 18:00',
  '1900-01-01 08:00', '1900-01-01 12:00'),
 ('F2', 'GINA', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO TbFaltFunc (Num_REM, Dat_Falt, Flg_Abo, Flg_Des, Flg_Afs, Tot_Atr) VALUES
 ('F1', '2005-02-21', 'N', 'N', 'N', 25), ('F1', '2005-02-22', 'S', 'N', 'N', 0),
 ('F1', '2005-03-05', 'N', 'S', 'N', 0), ('F1', '2005-03-07', 'N', 'N', 'S', 0),
 ('F1', '2005-03-21', 'N', 'S', 'N', 0), ('F1', '2005-02-20', 'N', 'N', 'S', 0);
)";
