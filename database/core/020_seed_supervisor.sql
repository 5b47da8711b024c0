-- Delivered with every database: the administrators' group and its supervisor, whose server login takes the
-- scrambled form of the delivered password.
INSERT INTO dbo.TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (1, 'ADMINISTRADORES', 'S');

INSERT INTO dbo.TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit)
VALUES (1, 1, 'SUPERVISOR', crypt('HCAO', gen_salt('bf')), 'A');

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'SUPERVISOR') THEN
        CREATE ROLE "SUPERVISOR" LOGIN PASSWORD 'HCAO' IN ROLE "Usuarios";
    END IF;
END
$$;
