-- Earlier builds gave the laboratory login the same password in every copy. A login that still has it does not
-- log in until a restore gives it the installation's own password. Only the server administrator reads the
-- logins' verifiers; the builder connects as him.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_user AND rolsuper) THEN
        IF EXISTS (SELECT 1 FROM pg_authid
                    WHERE rolname = 'LABORATORIO' AND rolcanlogin AND rolpassword LIKE 'SCRAM-SHA-256$%'
                      AND dbo.ConfereHashSenha('w5Tq!8Hd', rolpassword)) THEN
            ALTER ROLE "LABORATORIO" NOLOGIN PASSWORD NULL;
        END IF;
    END IF;
END
$$;
