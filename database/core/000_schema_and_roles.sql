-- The schema of the branch tables and the group role every program user acts through.
CREATE SCHEMA IF NOT EXISTS dbo;
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'Usuarios') THEN
        CREATE ROLE "Usuarios" NOLOGIN;
    END IF;
END
$$;

-- Ordinary users read and write the branch tables and run its functions; nothing more. Every object the
-- later scripts create in dbo gets these rights by default.
GRANT USAGE ON SCHEMA dbo TO "Usuarios";
ALTER DEFAULT PRIVILEGES IN SCHEMA dbo GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO "Usuarios";
ALTER DEFAULT PRIVILEGES IN SCHEMA dbo GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO "Usuarios";
ALTER DEFAULT PRIVILEGES IN SCHEMA dbo GRANT EXECUTE ON FUNCTIONS TO "Usuarios";
