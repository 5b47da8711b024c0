-- The login check: the user row whose stored hash matches the scrambled password typed. Runs with the
-- owner's rights because users cannot read the hashes themselves.
CREATE OR REPLACE FUNCTION dbo.FnConfereSenha(p_nom_usu varchar, p_dsc_snh varchar)
RETURNS TABLE (Cod_Usu integer, Cod_Grp smallint, Flg_Sit varchar(3), Flg_GrpAdm char(1))
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = dbo, public, pg_temp
AS $$
    SELECT U.Cod_Usu, U.Cod_Grp, U.Flg_Sit, G.Flg_GrpAdm
      FROM TbUsuarios U
      JOIN TbGrpUsu G ON U.Cod_Grp = G.Cod_Grp
     WHERE U.Nom_Usu = p_nom_usu
       AND U.Dsc_Snh = crypt(p_dsc_snh, U.Dsc_Snh)
$$;
