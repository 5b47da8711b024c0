-- The students of one of the financial audit's three groups in a period, by the open records of the own branch:
-- the one source of the audit's list and of the group close, so both always agree.
--   pGrupo   'D' students with a discount, 'S' with a debit/credit entry or an exempted instalment in the
--            period, 'O' the others. 'S' takes everyone with such a row, so the three never overlap.
--   pJanela  0 every student with a paid instalment of an open record; 1 paid in [pDatIni, pDatFim] (either
--            bound may be missing); 2 paid on pDatIni. A window whose dates are all missing lists nobody.
-- In windows 1 and 2 the discount is the one of the last paid instalment of each enrolment and plan.
CREATE OR REPLACE FUNCTION dbo.FnGrupoAudFin(pNumPer varchar, pGrupo varchar, pJanela integer, pDatIni date,
                                             pDatFim date, pOrdNome boolean)
RETURNS TABLE (Cod_Alu integer, Nom_Alu varchar)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
WITH pagas AS (
    SELECT F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par, F.Per_Des, F.Dat_Pgt
      FROM TbFF F
      JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                        AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu AND M.Flg_FF = 'A'
                        AND btrim(M.Sgl_Uni) = FnFilialPropria()
     WHERE F.Num_Per = pNumPer AND F.Dat_Pgt IS NOT NULL
       AND CASE pJanela WHEN 0 THEN true
                        WHEN 1 THEN (pDatIni IS NOT NULL OR pDatFim IS NOT NULL)
                                    AND (pDatIni IS NULL OR F.Dat_Pgt >= pDatIni)
                                    AND (pDatFim IS NULL OR F.Dat_Pgt <= pDatFim)
                        WHEN 2 THEN F.Dat_Pgt = pDatIni
                        ELSE false END
), ultima_paga AS (
    SELECT DISTINCT ON (p.Cod_Alu, p.Cod_Cur, p.Num_Niv, p.Num_Tur, p.Pla_Pgto) p.*
      FROM (SELECT F.Cod_Alu, F.Cod_Cur, F.Num_Niv, F.Num_Tur, F.Pla_Pgto, F.Num_Par, F.Per_Des, F.Dat_Pgt
              FROM TbFF F
              JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                                AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu AND M.Flg_FF = 'A'
                                AND btrim(M.Sgl_Uni) = FnFilialPropria()
             WHERE F.Num_Per = pNumPer AND F.Dat_Pgt IS NOT NULL AND pJanela IN (1, 2)) p
     ORDER BY p.Cod_Alu, p.Cod_Cur, p.Num_Niv, p.Num_Tur, p.Pla_Pgto, p.Num_Par DESC
), com_saldo AS (
    SELECT D.Cod_Alu FROM TbDebCrePer D WHERE D.Num_Per = pNumPer
    UNION
    SELECT I.Cod_Alu FROM TbIsePar I WHERE I.Num_Per = pNumPer
), com_desconto AS (
    SELECT B.Cod_Alu FROM TbFCB B WHERE B.Num_Per = pNumPer AND pJanela = 0
    UNION
    SELECT F.Cod_Alu
      FROM TbFF F
     WHERE F.Num_Per = pNumPer AND F.Flg_DesCPB = 'S' AND pJanela = 0
       AND F.Num_Par = (SELECT max(L.Num_Par) FROM TbFF L
                         WHERE L.Num_Per = F.Num_Per AND L.Cod_Cur = F.Cod_Cur AND L.Num_Niv = F.Num_Niv
                           AND L.Num_Tur = F.Num_Tur AND L.Cod_Alu = F.Cod_Alu AND L.Pla_Pgto = F.Pla_Pgto)
), ultima_no_intervalo AS (
    SELECT u.Cod_Alu, coalesce(u.Per_Des, 0) > 0 AS ComDesconto
      FROM ultima_paga u
     WHERE CASE pJanela WHEN 1 THEN (pDatIni IS NULL OR u.Dat_Pgt >= pDatIni) AND (pDatFim IS NULL OR u.Dat_Pgt <= pDatFim)
                        ELSE u.Dat_Pgt = pDatIni END
)
SELECT A.Cod_Alu, A.Nom_Alu
  FROM TbAlunos A
 WHERE A.Cod_Alu IN (SELECT p.Cod_Alu FROM pagas p)
   AND CASE WHEN pGrupo = 'S' THEN A.Cod_Alu IN (SELECT s.Cod_Alu FROM com_saldo s)
            WHEN A.Cod_Alu IN (SELECT s.Cod_Alu FROM com_saldo s) THEN false
            WHEN pJanela = 0 AND pGrupo = 'D' THEN A.Cod_Alu IN (SELECT d.Cod_Alu FROM com_desconto d)
            WHEN pJanela = 0 AND pGrupo = 'O' THEN A.Cod_Alu NOT IN (SELECT d.Cod_Alu FROM com_desconto d)
            WHEN pGrupo = 'D' THEN A.Cod_Alu IN (SELECT u.Cod_Alu FROM ultima_no_intervalo u WHERE u.ComDesconto)
            WHEN pGrupo = 'O' THEN A.Cod_Alu IN (SELECT u.Cod_Alu FROM ultima_no_intervalo u WHERE NOT u.ComDesconto)
            ELSE false END
 ORDER BY CASE WHEN pOrdNome THEN A.Nom_Alu END, A.Cod_Alu
$$;

-- Instalments of the period returned to the student, of the own branch, by return date and name. The branch is
-- the enrolment's: a refund writes none on the instalment.
CREATE OR REPLACE FUNCTION dbo.FnDevolMensal(pNumPer varchar)
RETURNS TABLE (Cod_Alu integer, Nom_Alu varchar, Dat_Dvl date, Num_Par smallint, Pla_Pgto smallint,
               Dsc_MotDvl varchar, Nom_Usu varchar)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT F.Cod_Alu, A.Nom_Alu, F.Dat_Dvl, F.Num_Par, F.Pla_Pgto, F.Dsc_MotDvl, U.Nom_Usu
  FROM TbFF F
  JOIN TbMatricula M ON M.Num_Per = F.Num_Per AND M.Cod_Cur = F.Cod_Cur AND M.Num_Niv = F.Num_Niv
                    AND M.Num_Tur = F.Num_Tur AND M.Cod_Alu = F.Cod_Alu
  JOIN TbAlunos A ON A.Cod_Alu = F.Cod_Alu
  LEFT JOIN TbUsuarios U ON U.Cod_Usu = F.Cod_UsuDvl
 WHERE F.Num_Per = pNumPer AND F.Dat_Dvl IS NOT NULL AND btrim(M.Sgl_Uni) = FnFilialPropria()
 ORDER BY F.Dat_Dvl, A.Nom_Alu
$$;

-- Closed records of the period with a debit/credit entry of the same student, course and level written after
-- the close; the class as the lists show it (the level alone on the course line).
CREATE OR REPLACE FUNCTION dbo.FnLanSalAposFechamento(pNumPer varchar)
RETURNS TABLE (Cod_Alu integer, Nom_Alu varchar, Turma varchar, Dat_FecFF timestamp)
LANGUAGE sql STABLE
SET search_path = dbo, public, pg_temp
AS $$
SELECT M.Cod_Alu, A.Nom_Alu,
       (btrim(N.Sgl_Niv) || CASE WHEN M.Num_Per = P.sNumPerLV THEN '' ELSE '.' || M.Num_Tur END)::varchar,
       M.Dat_FecFF
  FROM TbMatricula M
  JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  LEFT JOIN (SELECT sNumPerLV FROM TbParametros LIMIT 1) P ON true
 WHERE M.Num_Per = pNumPer AND M.Flg_FF = 'F'
   AND EXISTS (SELECT 1 FROM TbDebCrePer D
                WHERE D.Num_Per = M.Num_Per AND D.Cod_Alu = M.Cod_Alu AND D.Cod_Cur = M.Cod_Cur
                  AND D.Num_Niv = M.Num_Niv AND D.Dat_Cri > M.Dat_FecFF)
 ORDER BY A.Nom_Alu, M.Cod_Alu
$$;

REVOKE EXECUTE ON FUNCTION dbo.FnGrupoAudFin(varchar, varchar, integer, date, date, boolean) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION dbo.FnDevolMensal(varchar) FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION dbo.FnLanSalAposFechamento(varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dbo.FnGrupoAudFin(varchar, varchar, integer, date, date, boolean) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.FnDevolMensal(varchar) TO "Usuarios";
GRANT EXECUTE ON FUNCTION dbo.FnLanSalAposFechamento(varchar) TO "Usuarios";
