-- Program users draw numbers from the schema's sequences (the defaults of the rows they insert) but never set
-- one: a sequence set back makes every later row of its table collide with a stored key, for every user.
REVOKE UPDATE ON ALL SEQUENCES IN SCHEMA dbo FROM "Usuarios";
ALTER DEFAULT PRIVILEGES IN SCHEMA dbo REVOKE UPDATE ON SEQUENCES FROM "Usuarios";
